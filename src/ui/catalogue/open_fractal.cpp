#include "ui/catalogue/open_fractal.h"

#include <QDir>
#include <QMdiSubWindow>

#include "ui/app/fractals_frame.h"
#include "ui/app/shared_state.h"
#include "ui/app/startup.h"
#include "ui/app/twips.h"
#include "ui/catalogue/catalogue.h"
#include "ui/escape/escape_window.h"
#include "ui/ifs/ifs_window.h"

namespace vorlith {

namespace {

void OpenEscapeWindow() {
    auto* window = new EscapeWindow();
    EscapeWindows.emplace_back(window);
    EscapeWindowCount = static_cast<std::int16_t>(EscapeWindows.size());
    window->Load(); // its set-up shows it and starts the first pass
}

void OpenIfsWindow(int index) {
    auto* window = new IfsWindow();
    IfsWindows.emplace_back(window);
    IfsWindowCount = static_cast<std::int16_t>(IfsWindows.size());
    window->Load();
    const int* chosen = ChosenIndex();
    if (window->Refused() || (chosen && *chosen == 0)) {
        // The window refused to open and has closed itself: its slot goes again.
        delete window;
        IfsWindows.pop_back();
        IfsWindowCount = static_cast<std::int16_t>(IfsWindows.size());
        return;
    }
    if (FractalsFrame* frame = FractalsFrame::Instance()) {
        frame->AddChild(window, PxSize(6516, 6072))->show();
    } else {
        window->show();
    }
    const QString framesFile = PresetFramesFile(index);
    if (!framesFile.isEmpty()) {
        window->Post("LoadFrames(" + QDir(ProgramDirectory()).filePath("frames/" + framesFile) +
                     ")");
    }
}

} // namespace

void OpenFractal(int index) {
    ChosenFractal = index;
    if (index == MandelbrotSet || index == CosineFractal) {
        OpenEscapeWindow();
    } else if (index >= 3 && index <= CatalogueSize) {
        OpenIfsWindow(index);
    }
    ChosenFractal = QString();
}

} // namespace vorlith
