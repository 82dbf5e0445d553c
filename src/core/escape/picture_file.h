#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "core/escape/picture_limits.h"

namespace vorlith {

// The formats a picture is saved in: a Windows bitmap (EncodeBitmap) or a PNG (encoded by the
// windows' toolkit, which the program and its renderer share).
enum class PictureFormat { Bitmap, Png };

// The format that a file name's extension asks for, .bmp or .png in any case; none for another
// extension or none.
std::optional<PictureFormat> PictureFormatOfName(std::string_view name);

// Writes a picture's file, replacing a file of that name only once all of it is on disk. False,
// with the reason in error, when it cannot be written; a file of that name is then as it was.
bool WritePictureFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::error_code& error);

} // namespace vorlith
