#pragma once

#include <array>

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

// Red through yellow, green, cyan and blue to near-black, in five runs of 32 entries.
Palette BuildPalette();

} // namespace vorlith
