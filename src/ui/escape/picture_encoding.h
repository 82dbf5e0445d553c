#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/colour.h"
#include "core/escape/picture_file.h"

namespace vorlith {

// A picture's file in memory: a Windows bitmap as the core writes it (EncodeBitmap), or a PNG
// through Qt's image writer. pixels holds width x height colours, row after row from the top
// one. Empty when the picture could not be encoded (no memory). The windows and vorlith-render
// save their pictures through this, on any thread.
std::vector<std::uint8_t> EncodePicture(PictureFormat format, int width, int height,
                                        std::span<const Colour> pixels);

} // namespace vorlith
