#pragma once

namespace vorlith {

// Times the whole save and the whole load of a frames file of 32,767 frames, headless, the
// scrambled copies and temporary files included, and prints the lines
// "frames-save-32767 <seconds> s" and "frames-load-32767 <seconds> s" (medians).
void RunStorageBench(int repetitions);

} // namespace vorlith
