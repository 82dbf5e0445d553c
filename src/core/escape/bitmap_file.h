#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/colour.h"

namespace vorlith {

// Windows bitmap files of 24-bit colour: a BITMAPFILEHEADER, a BITMAPINFOHEADER, no palette,
// then the rows from the bottom one up, each blue, green, red per pixel and padded with zeros to
// a multiple of 4 bytes. pixels holds width x height colours, row after row from the top one.
std::vector<std::uint8_t> EncodeBitmap(int width, int height, std::span<const Colour> pixels);

} // namespace vorlith
