#pragma once

#include <array>
#include <cstdint>

#include "core/colour.h"

namespace vorlith {

// The 160-colour table of escape-time colouring, numbered 1 to 160. An escape count n
// (1 to 80) is drawn in entry 2n.
class Palette {
public:
    static constexpr int Size = 160;

    Colour Entry(int number) const { return entries_[static_cast<std::size_t>(number - 1)]; }
    void SetEntry(int number, Colour colour) {
        entries_[static_cast<std::size_t>(number - 1)] = colour;
    }
    Colour ForEscapeCount(int count) const { return Entry(2 * count); }

private:
    std::array<Colour, Size> entries_{};
};

constexpr int MaxEscapeCount = 80; // at most 79 steps are taken

// The colour a pixel of escape count `count` is drawn in: Palette entry 2 x count for the counts
// 1 to 80, and black for 0, the count of a fractal type that has none.
Colour EscapeCountColour(const Palette& palette, int count);

// EscapeCountColour of every count 0 to 80 as picture words (ToArgb32), for drawing many pixels.
using EscapeColourWords = std::array<std::uint32_t, MaxEscapeCount + 1>;
EscapeColourWords MakeEscapeColourWords(const Palette& palette);

// Red through yellow, green, cyan and blue to near-black, in five runs of 32 entries.
Palette BuildPalette();

} // namespace vorlith
