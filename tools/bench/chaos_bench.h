#pragma once

namespace vorlith {

struct ChaosBenchOptions {
    bool quick = false;
    int repetitions = 5;
    int threads = 1; // of the all-cores case
};

// Times the chaos game on one thread against a plain loop doing the same work in the same run,
// and the headless attractor render on all cores against the same render on one thread. Prints
// the result lines "chaos-1thread" and "ifs-render-allcores", in points per second.
void RunChaosBench(const ChaosBenchOptions& options);

} // namespace vorlith
