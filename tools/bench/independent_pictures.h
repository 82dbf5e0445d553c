#pragma once

#include "core/escape/window_property.h"

namespace vorlith {

// threads worker threads each compute pictures of the view of their own, sharing nothing they
// write, for a fixed time: what the processors give at once when nothing ties the threads
// together, the most that a drawing pass on as many threads could reach on this machine at this
// time. Returns the seconds that one picture took at that rate.
double IndependentPicturesSeconds(const WindowProperty& view, int width, int height, int threads);

} // namespace vorlith
