#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/escape/palette.h"
#include "core/escape/window_property.h"

namespace vorlith {

// One drawing pass of an escape-time view, computed ahead on the shared worker threads. Columns
// are handed out to the workers from left to right, a few at a time, so a reader that takes them
// left to right waits as little as possible. Each column has its own ready flag. The counts are
// those of ColumnKernel's fast kind, equal to EscapeCount's.
//
// Given colour words, the workers also colour the pixels they compute into a picture of the
// pass, row after row, which whoever shows the pass can use as it is.
//
// The workers share the pass's state with the job, so destroying the job while columns are being
// computed is safe: the destructor cancels and returns at once, the columns under way finish on
// their threads, and their results reach no one.
class EscapeRenderJob {
public:
    // Starts computing at once on threads workers (WorkerPool::AllCores() when threads <= 0; fewer
    // while the pool's threads are busy with other jobs). onColumnReady, which may be empty, is
    // called from a worker thread each time a column becomes ready, possibly from several at
    // once. Cancel waits for the calls under way: a call must return quickly, must not throw,
    // and must neither cancel nor destroy the job, nor wait for a thread that may do so. Throws
    // std::system_error when no worker thread can be started.
    EscapeRenderJob(const WindowProperty& property, int width, int height, int threads,
                    std::function<void()> onColumnReady,
                    const EscapeColourWords* colours = nullptr);
    ~EscapeRenderJob();

    EscapeRenderJob(const EscapeRenderJob&) = delete;
    EscapeRenderJob& operator=(const EscapeRenderJob&) = delete;

    // No further column starts; once Cancel returns, onColumnReady is never called again.
    void Cancel();

    // Lock-free.
    bool IsReady(int column) const;
    // Height() counts, row 0 first; valid once IsReady(column).
    const std::uint8_t* Counts(int column) const;
    // The picture of the pass when the job was given colours, else null: Height() rows of
    // PictureStride() colour words, the words of a row's Width() pixels first. A pixel's word is
    // valid once IsReady(its column). The picture stays valid while the pointer is held, also
    // after the job is gone; once every column is ready, nothing writes into it any more.
    std::shared_ptr<std::uint32_t> Picture() const;
    std::size_t PictureStride() const;
    // Blocks until the column is ready (true) or the job is cancelled before it is (false).
    bool WaitForColumn(int column) const;
    // Blocks until every column is ready and announced (true) or the job is cancelled before
    // (false). Cheaper than waiting for each column in turn: the workers wake the caller once.
    bool WaitForAll() const;

    int Width() const;
    int Height() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vorlith
