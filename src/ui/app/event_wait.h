#pragma once

#include <QElapsedTimer>

namespace vorlith {

// Handles the program's events until `milliseconds` have passed since `start`, measured on the
// monotonic clock, so that a change of the time of day can neither lengthen nor shorten it.
// Returns at once when that time has already passed.
void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds);

} // namespace vorlith
