#include "independent_pictures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/escape/column_kernel.h"
#include "core/work/worker_pool.h"

namespace vorlith {

namespace {

// Long enough that the threads' starts and ends weigh nothing.
constexpr std::chrono::milliseconds Measured{200};

// Shared with the workers, which may still hold it when the caller has its result.
struct Pictures {
    Pictures(const WindowProperty& view, int width, int height, int count)
        : kernel(view, width, height, KernelKind::Fast),
          counts(static_cast<std::size_t>(count),
                 // Touched here, so that no picture pays for fresh memory.
                 std::vector<std::uint8_t>(static_cast<std::size_t>(kernel.Width()) *
                                           static_cast<std::size_t>(kernel.Height()))) {}

    // A thread's pictures, a few columns at a time, from left to right and again, until stop.
    void Compute() {
        std::vector<std::uint8_t>& own = counts[static_cast<std::size_t>(started++)];
        const int width = kernel.Width();
        const auto height = static_cast<std::size_t>(kernel.Height());
        long long done = 0;
        for (int column = 0; !stop.load(std::memory_order_relaxed);) {
            const int count = std::min(kernel.ColumnsPerCall(), width - column);
            kernel.Compute(column, count,
                           std::span(own).subspan(static_cast<std::size_t>(column) * height,
                                                  static_cast<std::size_t>(count) * height));
            done += count;
            column = (column + count) % width;
        }
        columns += done;
        ++finished;
        finished.notify_one();
    }

    const ColumnKernel kernel;
    std::vector<std::vector<std::uint8_t>> counts;
    std::atomic<int> started{0};
    std::atomic<bool> stop{false};
    std::atomic<long long> columns{0};
    std::atomic<int> finished{0};
};

} // namespace

double IndependentPicturesSeconds(const WindowProperty& view, int width, int height, int threads) {
    auto pictures = std::make_shared<Pictures>(view, width, height, threads);
    const auto start = std::chrono::steady_clock::now();
    WorkerPool::Shared().Run([pictures] { pictures->Compute(); }, threads);
    std::this_thread::sleep_for(Measured);
    pictures->stop = true;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int finished = pictures->finished.load(); finished < threads;
         finished = pictures->finished.load()) {
        pictures->finished.wait(finished);
    }
    return seconds * pictures->kernel.Width() / static_cast<double>(pictures->columns.load());
}

} // namespace vorlith
