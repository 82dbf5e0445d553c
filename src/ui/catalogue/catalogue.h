#pragma once

#include <QString>

namespace vorlith {

constexpr int CatalogueSize = 20;

// Fills FractalNames with the twenty catalogue names; called once at start-up.
void InitFractalNames();

// The frames file that presets catalogue entry `index` (4 to 20), or the empty text for an
// entry without one.
QString PresetFramesFile(int index);

} // namespace vorlith
