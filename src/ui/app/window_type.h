#pragma once

class QWidget;

namespace vorlith {

// Asks the window manager for a caption bar without minimise and maximise boxes. The window's
// own hints already say so, but some window managers (openbox among them) go by the window's
// type alone and give every dialog and tool window both boxes; the one type that all of them
// draw with a close box only is the floating toolbar's, which is what the window says it is
// (an X11 window type; elsewhere nothing happens). Call it before the window is first shown and
// change no window flags afterwards.
void AskForNoMinimiseOrMaximise(QWidget* window);

} // namespace vorlith
