#pragma once

namespace vorlith {

class CommandWindow;

// Opens a new child window for catalogue entry `index` (1 to 20), appending it to the
// program's list of windows of its kind, and returns it; none when the index names no entry or
// the window refused to open. Preset IFS entries are handed the command that loads their frames
// file. ChosenFractal is the empty text afterwards.
CommandWindow* OpenFractal(int index);

} // namespace vorlith
