#pragma once

class QWidget;

namespace vorlith {

// Tells the window manager that a top-level window is a floating toolbar, the kind of window
// that gets a caption bar with only a close box (an X11 window type; elsewhere nothing). Call
// it before the window is first shown.
void MarkAsFloatingToolbar(QWidget* window);

} // namespace vorlith
