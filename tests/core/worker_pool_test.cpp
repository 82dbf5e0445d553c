#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "core/work/worker_pool.h"

namespace vorlith {
namespace {

// Counts tasks in and out; waits for a count with a generous limit, so that a fault fails the
// test instead of hanging it.
class Tally {
public:
    void Arrive() {
        const std::lock_guard lock(mutex_);
        ++arrived_;
        changed_.notify_all();
    }
    bool WaitForArrivals(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Limit, [&] { return arrived_ >= count || released_; }) &&
               arrived_ >= count;
    }
    // Lets every task waiting in Hold go on.
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void Hold() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, Limit, [&] { return released_; });
    }

private:
    static constexpr std::chrono::seconds Limit{20};
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false;
};

// The tallies are shared with the tasks, which may outlive a test that fails.
TEST(WorkerPool, CopiesRunSideBySide) {
    // Each copy waits until all have begun: run one after another, the first would wait alone.
    const int copies = std::min(WorkerPool::AllCores(), 4) + 1;
    auto begun = std::make_shared<Tally>();
    auto ended = std::make_shared<Tally>();
    WorkerPool::Shared().Run(
        [=] {
            EXPECT_TRUE((begun->Arrive(), begun->WaitForArrivals(copies)));
            ended->Arrive();
        },
        copies);
    EXPECT_TRUE(ended->WaitForArrivals(copies));
}

TEST(WorkerPool, TasksWaitForABusyThreadAndThenRun) {
    // Every thread busy, so that the next tasks queue until the first ones end.
    const int threads = WorkerPool::AllCores();
    auto holding = std::make_shared<Tally>();
    auto later = std::make_shared<Tally>();
    WorkerPool::Shared().Run(
        [=] {
            holding->Arrive();
            holding->Hold();
        },
        threads);
    EXPECT_TRUE(holding->WaitForArrivals(threads));
    WorkerPool::Shared().Run([=] { later->Arrive(); }, 2);
    holding->Release();
    EXPECT_TRUE(later->WaitForArrivals(2));
}

} // namespace
} // namespace vorlith
