#pragma once

#include <QElapsedTimer>

class QWidget;

namespace vorlith {

// Handles the program's events until `milliseconds` have passed since `start`, measured on the
// monotonic clock, so that a change of the time of day can neither lengthen nor shorten it.
// Returns at once when that time has already passed.
void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds);

// Handles the program's events, the user's clicks and keys excepted, until the window system has
// put the shown window on the screen, so that what is painted into it from then on is seen; at
// most `milliseconds`. A window system that puts windows on the screen at once returns at once.
void WaitUntilExposed(QWidget* window, int milliseconds);

} // namespace vorlith
