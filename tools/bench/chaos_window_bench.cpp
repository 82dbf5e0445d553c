/*
 * Measures how many steps per second a live IfsWindow makes while its events are handled, and
 * compares that with the bare kernel timed in turn with it. One FernWindow is set up and reused
 * for every run. Commands are posted to it, and each wait goes through HandleEvents, so that the
 * window can work meanwhile. A QApplication must exist before any of this runs.
 */
#include "chaos_window_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <QEventLoop>
#include <QTimer>

#include "chaos_bench.h"
#include "ui/app/message_box.h"
#include "ui/app/shared_state.h"
#include "ui/catalogue/catalogue.h"
#include "ui/ifs/ifs_window.h"

namespace vorlith {

namespace {

using Clock = std::chrono::steady_clock;

// The median keeps one disturbed run from shifting the result: 10, 11, 30 gives 11.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The time is a lower guide only, since an event handler that is still busy delays the quit. That
// is why PointsPerSecond reads the clock itself.
void HandleEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A Fern #1 window of the chaos cases' size holding the bench's fern, shown offscreen.
class FernWindow {
public:
    FernWindow() {
        // "Save picture now?" after each run: No.
        SetMessageHandler([](const QString&, int) { return MessageResult::No; });
        // Set before Load, which has no parameter for the fractal.
        ChosenFractal = 4;
        window_.Load();
        window_.resize(ChaosWidth, ChaosHeight);
        window_.show();
        for (const IfsFrame& frame : BenchFern()) {
            window_.Frames().AppendFrame(frame);
        }
        window_.RedrawFrames();
        // Lets the events of showing and redrawing run now, so that they do not fall into the
        // first run.
        HandleEvents(50);
    }

    // Points per second of a run of about `milliseconds`, from its first slice on.
    double PointsPerSecond(int milliseconds) {
        window_.Post("RunFractal");
        // Posting does not mean that the run has begun. Waiting for the first counted steps as
        // well as the mode keeps the start-up out of the measurement.
        while (window_.Mode() != IfsMode::Run || window_.RunStepCount() == 0) {
            HandleEvents(1);
        }
        const std::uint64_t first = window_.RunStepCount();
        const auto start = Clock::now();
        HandleEvents(milliseconds);
        // Only steps made since the first reading count, over the time that really passed: 12
        // million steps in 1.05 s are about 11.4 million per second.
        const std::uint64_t steps = window_.RunStepCount() - first;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        window_.Post("Stop");
        // The window must have left the run, with no command active or queued, before the next
        // call posts RunFractal again.
        while (window_.Mode() == IfsMode::Run || window_.InCommand() || window_.CommandWaiting()) {
            HandleEvents(1);
        }
        // The end steps come with the next slice.
        HandleEvents(20);
        return static_cast<double>(steps) / seconds;
    }

private:
    IfsWindow window_;
};

} // namespace

void RunChaosWindowBench(const ChaosWindowBenchOptions& options) {
    FernWindow window;
    const std::uint64_t kernelPoints = options.quick ? 100'000 : 40'000'000;
    const int runMilliseconds = options.quick ? 100 : 1000;
    // Once untimed, then taking turns, as the other cases do.
    ChaosKernelSeconds(kernelPoints);
    // A quarter of a run, 250 ms or 25 ms when quick, is enough to warm up.
    window.PointsPerSecond(runMilliseconds / 4);
    std::vector<double> kernelRates, windowRates;
    for (int repetition = 0; repetition < options.repetitions; ++repetition) {
        kernelRates.push_back(static_cast<double>(kernelPoints) / ChaosKernelSeconds(kernelPoints));
        windowRates.push_back(window.PointsPerSecond(runMilliseconds));
    }
    // A ratio of 1.0x means that the window keeps up with the bare kernel; less shows what events
    // and repaints cost.
    const double kernelRate = Median(kernelRates) / 1e6;
    const double windowRate = Median(windowRates) / 1e6;
    std::printf("chaos-window %.1f Mpts/s %.1fx\n", windowRate, windowRate / kernelRate);
}

} // namespace vorlith
