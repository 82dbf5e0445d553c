#include "core/escape/bitmap_file.h"

#include <cstddef>

namespace vorlith {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::int32_t PixelsPerMetre = 3780; // 96 pixels per inch, the screen's

void Put16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

} // namespace

std::vector<std::uint8_t> EncodeBitmap(int width, int height, std::span<const Colour> pixels) {
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t stride = (3 * columns + 3) / 4 * 4;
    const std::size_t offset = FileHeaderSize + InfoHeaderSize;
    const std::size_t size = offset + stride * rows;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    bytes.push_back('B');
    bytes.push_back('M');
    Put32(bytes, static_cast<std::uint32_t>(size));
    Put32(bytes, 0); // reserved
    Put32(bytes, static_cast<std::uint32_t>(offset));

    Put32(bytes, static_cast<std::uint32_t>(InfoHeaderSize));
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put32(bytes, static_cast<std::uint32_t>(height)); // positive: the bottom row comes first
    Put16(bytes, 1);                                  // planes
    Put16(bytes, 24);                                 // bits per pixel
    Put32(bytes, 0);                                  // no compression
    Put32(bytes, static_cast<std::uint32_t>(stride * rows));
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, 0); // colours in the palette
    Put32(bytes, 0); // important colours

    for (std::size_t row = rows; row-- > 0;) {
        for (std::size_t column = 0; column < columns; ++column) {
            const Colour colour = pixels[row * columns + column];
            bytes.push_back(static_cast<std::uint8_t>(BlueOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(GreenOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(RedOf(colour)));
        }
        bytes.resize(bytes.size() + stride - 3 * columns, 0);
    }
    return bytes;
}

} // namespace vorlith
