#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/colour.h"

namespace vorlith {

// PNG pictures of 8-bit RGB colour, not interlaced, each row filtered by whichever of the five
// PNG filters makes it smallest and the whole compressed by zlib. pixels holds width x height
// colours, row after row from the top one; width and height are at least 1.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const Colour> pixels);

} // namespace vorlith
