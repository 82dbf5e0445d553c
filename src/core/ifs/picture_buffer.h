#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlith {

// A picture that someone else owns, as 32-bit words 0xFFRRGGBB (ToArgb32): Height rows of Width
// words, each row Stride words after the one above it.
struct PictureBuffer {
    std::uint32_t* Words = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;

    bool Contains(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height; }
    std::uint32_t& At(int x, int y) const { return Words[y * Stride + x]; }
};

} // namespace vorlith
