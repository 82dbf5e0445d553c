#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vorlith {

// Worker threads shared by everything that computes in the background. Starting a thread is slow
// next to a drawing pass, so the threads start when first needed and then wait for further work
// for the rest of the program's life.
class WorkerPool {
public:
    // The program's pool. It is never destroyed, so tasks may still run while the program ends.
    static WorkerPool& Shared();

    // Queues copies of task, to run on as many threads at once when that many are idle, and
    // starts threads until the pool has at least copies of them. task must not throw. Throws
    // std::system_error, queueing nothing, when the pool has no thread and none can be started.
    void Run(const std::function<void()>& task, int copies);

    // The number of threads that "all cores" means: one per core the system reports, at least 1.
    static int AllCores();

private:
    WorkerPool() = default;
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    int threads_ = 0;
};

} // namespace vorlith
