#pragma once

#include <QString>

namespace vorlith {

// A tool-box button was clicked: hands its command word to the window the tool box serves, or,
// with no child window, runs one of the two commands that open fractals.
void RouteToolBoxCommand(const QString& caption);

// "New Fractal" and File > Fractals...: the Choose Fractal dialog, then the chosen entry.
void ChooseAndOpenFractal();
// "Load Frames File" and File > Open Frames File...: a new General Iterated Function System
// window, which is then asked to load a frames file.
void OpenFramesFileWindow();

} // namespace vorlith
