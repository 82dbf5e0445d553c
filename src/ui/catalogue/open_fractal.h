#pragma once

namespace vorlith {

// Opens a new child window for catalogue entry `index` (1 to 20), appending it to the
// program's list of windows of its kind. Preset IFS entries are handed the command that loads
// their frames file. ChosenFractal is the empty text afterwards.
void OpenFractal(int index);

} // namespace vorlith
