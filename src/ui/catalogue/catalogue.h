#pragma once

#include <QString>

namespace vorlith {

constexpr int CatalogueSize = 20;
// The empty IFS, which File > Open Frames File opens before it asks for a file.
constexpr int GeneralIfsEntry = 3;

constexpr bool IsCatalogueIndex(int index) {
    return index >= 1 && index <= CatalogueSize;
}

// Fills FractalNames with the twenty catalogue names; called once at start-up.
void InitFractalNames();

// FractalNames' entry `index`, or the empty text for an index that names no entry.
QString FractalName(int index);

// The frames file that presets catalogue entry `index` (4 to 20), or the empty text for an
// entry without one.
QString PresetFramesFile(int index);

} // namespace vorlith
