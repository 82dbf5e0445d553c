#pragma once

namespace vorlith {

struct ChaosWindowBenchOptions {
    bool quick = false;
    int repetitions = 5;
};

// Times a real IFS window, offscreen, running the fern with the repaints it makes, against the
// chaos game's kernel on one thread in the same run. Prints the result line "chaos-window", in
// points per second.
void RunChaosWindowBench(const ChaosWindowBenchOptions& options);

} // namespace vorlith
