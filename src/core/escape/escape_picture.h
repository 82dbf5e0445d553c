#pragma once

#include <vector>

#include "core/colour.h"

namespace vorlith {

class EscapeRenderJob;
class Palette;

// The picture of a drawing pass whose columns are all ready: the colour of each pixel's escape
// count, row after row from the top one.
std::vector<Colour> EscapePicture(const EscapeRenderJob& job, const Palette& palette);

} // namespace vorlith
