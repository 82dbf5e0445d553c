#include "core/escape/render_job.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <utility>
#include <vector>

#include "core/escape/column_kernel.h"
#include "core/work/worker_pool.h"

namespace vorlith {

namespace {

// A hand-out of columns holds at least this many pixels, so that short columns do not make the
// workers contend for the next column...
constexpr int PixelsPerHandOut = 2048;
// ... but every worker gets this many hand-outs at least, so that the pass ends evenly.
constexpr int HandOutsPerWorker = 4;

// Of a column, and of the whole pass.
enum Progress : int { Pending, Ready, Abandoned };

} // namespace

struct EscapeRenderJob::State {
    State(const WindowProperty& property, int width, int height,
          std::function<void()> readyCallback)
        : kernel(property, width, height, KernelKind::Fast),
          counts(std::make_unique_for_overwrite<std::uint8_t[]>(
              static_cast<std::size_t>(kernel.Width()) *
              static_cast<std::size_t>(kernel.Height()))),
          columns(static_cast<std::size_t>(kernel.Width())), remaining(kernel.Width()),
          pass(kernel.Width() == 0 ? Ready : Pending), hasCallback(bool(readyCallback)),
          onColumnReady(std::move(readyCallback)) {}

    // A worker: takes hand-outs of columns from left to right until none is left or the job is
    // cancelled.
    void Run();
    // Marks computed columns ready, unless the job was cancelled (then false).
    bool Finish(int first, int count);

    std::span<std::uint8_t> ColumnCounts(int first, int columnCount) const {
        const auto height = static_cast<std::size_t>(kernel.Height());
        return {counts.get() + static_cast<std::size_t>(first) * height,
                static_cast<std::size_t>(columnCount) * height};
    }

    const ColumnKernel kernel;
    const std::unique_ptr<std::uint8_t[]> counts; // column after column
    std::vector<std::atomic<int>> columns;        // the Progress of each column
    std::atomic<int> remaining;                   // columns not yet ready
    std::atomic<int> pass;                        // the Progress of the whole pass
    std::atomic<int> nextColumn{0};               // the first column of the next hand-out
    int columnsPerHandOut = 1;                    // set before any worker starts
    std::atomic<bool> cancelled{false};
    const bool hasCallback;
    // Shared while onColumnReady runs, so that workers call it side by side; Cancel takes it
    // alone to clear onColumnReady.
    std::shared_mutex callbackMutex;
    std::function<void()> onColumnReady; // guarded by callbackMutex
};

void EscapeRenderJob::State::Run() {
    const int width = kernel.Width();
    const int piece = kernel.ColumnsPerCall();
    for (;;) {
        const int first = nextColumn.fetch_add(columnsPerHandOut);
        if (first >= width) {
            return;
        }
        const int end = std::min(first + columnsPerHandOut, width);
        for (int start = first; start < end; start += piece) {
            if (cancelled.load()) {
                return;
            }
            const int count = std::min(piece, end - start);
            kernel.Compute(start, count, ColumnCounts(start, count));
            if (!Finish(start, count)) {
                return;
            }
        }
    }
}

bool EscapeRenderJob::State::Finish(int first, int count) {
    for (int column = first; column < first + count; ++column) {
        std::atomic<int>& flag = columns[static_cast<std::size_t>(column)];
        int expected = Pending;
        if (!flag.compare_exchange_strong(expected, Ready)) {
            return false; // abandoned by Cancel
        }
        flag.notify_all();
        if (hasCallback) {
            const std::shared_lock lock(callbackMutex);
            if (onColumnReady) {
                onColumnReady();
            }
        }
    }
    if (remaining.fetch_sub(count) == count) {
        int expected = Pending;
        if (pass.compare_exchange_strong(expected, Ready)) {
            pass.notify_all();
        }
    }
    return true;
}

EscapeRenderJob::EscapeRenderJob(const WindowProperty& property, int width, int height, int threads,
                                 std::function<void()> onColumnReady)
    : state_(std::make_shared<State>(property, width, height, std::move(onColumnReady))) {
    const int columns = state_->kernel.Width();
    if (columns == 0) {
        return;
    }
    const int workers = std::min(threads > 0 ? threads : WorkerPool::AllCores(), columns);
    // Hand-outs are whole multiples of the columns the kernel computes best at once.
    const int piece = state_->kernel.ColumnsPerCall();
    const int byPixels = PixelsPerHandOut / std::max(state_->kernel.Height() * piece, 1);
    const int byBalance = columns / (workers * HandOutsPerWorker * piece);
    state_->columnsPerHandOut = std::clamp(byPixels, 1, std::max(byBalance, 1)) * piece;
    WorkerPool::Shared().Run([state = state_] { state->Run(); }, workers);
}

EscapeRenderJob::~EscapeRenderJob() {
    Cancel();
}

void EscapeRenderJob::Cancel() {
    state_->cancelled.store(true);
    {
        // Waits for the callbacks under way; later ones find none.
        const std::lock_guard lock(state_->callbackMutex);
        state_->onColumnReady = nullptr;
    }
    for (std::atomic<int>& flag : state_->columns) {
        int expected = Pending;
        if (flag.compare_exchange_strong(expected, Abandoned)) {
            flag.notify_all();
        }
    }
    int expected = Pending;
    if (state_->pass.compare_exchange_strong(expected, Abandoned)) {
        state_->pass.notify_all();
    }
}

bool EscapeRenderJob::IsReady(int column) const {
    return state_->columns[static_cast<std::size_t>(column)].load() == Ready;
}

const std::uint8_t* EscapeRenderJob::Counts(int column) const {
    return state_->ColumnCounts(column, 1).data();
}

bool EscapeRenderJob::WaitForColumn(int column) const {
    const std::atomic<int>& flag = state_->columns[static_cast<std::size_t>(column)];
    flag.wait(Pending);
    return flag.load() == Ready;
}

bool EscapeRenderJob::WaitForAll() const {
    state_->pass.wait(Pending);
    return state_->pass.load() == Ready;
}

int EscapeRenderJob::Width() const {
    return state_->kernel.Width();
}

int EscapeRenderJob::Height() const {
    return state_->kernel.Height();
}

} // namespace vorlith
