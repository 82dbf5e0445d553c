#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "core/colour.h"

namespace vorlith {

// Windows bitmap files of 24-bit colour: a BITMAPFILEHEADER, a BITMAPINFOHEADER, no palette,
// then the rows from the bottom one up, each blue, green, red per pixel and padded with zeros to
// a multiple of 4 bytes. pixels holds width x height colours, row after row from the top one.
std::vector<std::uint8_t> EncodeBitmap(int width, int height, std::span<const Colour> pixels);

// Writes EncodeBitmap's bytes to path, replacing the file only once all of them are written.
// False, with the reason in error, when the file cannot be written; it is then as it was.
bool WriteBitmapFile(const std::filesystem::path& path, int width, int height,
                     std::span<const Colour> pixels, std::error_code& error);

} // namespace vorlith
