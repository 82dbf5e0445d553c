#pragma once

#include <QElapsedTimer>

class QWidget;

namespace vorlith {

// Handles the program's events until `milliseconds` have passed since `start`, measured on the
// monotonic clock, so that a change of the time of day can neither lengthen nor shorten it.
// Returns at once when that time has already passed, and once the program is ending.
void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds);

// Handles the program's events but the user's input until the shown top-level window has been
// exposed on the screen and has painted itself, or at most `milliseconds`. Returns at once for a
// window that is exposed already, or that is not shown.
void WaitUntilExposed(QWidget* window, qint64 milliseconds);

} // namespace vorlith
