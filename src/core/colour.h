#pragma once

#include <cstdint>

namespace vorlith {

// A 24-bit RGB colour in a 32-bit integer: red in the lowest byte, then green, then blue.
// 65535 is yellow.
using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue) {
    return static_cast<Colour>(red & 0xFF) | (static_cast<Colour>(green & 0xFF) << 8) |
           (static_cast<Colour>(blue & 0xFF) << 16);
}

constexpr int RedOf(Colour colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(Colour colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(Colour colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}

constexpr Colour Yellow = Rgb(255, 255, 0);

} // namespace vorlith
