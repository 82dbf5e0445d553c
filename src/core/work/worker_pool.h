#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlith {

// Worker threads shared by everything that computes in the background. Starting a thread is slow
// next to a drawing pass, so the threads start when first needed and then wait for further work
// for the rest of the program's life.
//
// Each thread waits on a word of its own, and a task is handed straight to an idle thread, so
// that waking many threads at once does not make them queue for one lock. Each thread sleeps on
// a processor of its own, so that threads woken together start together; a thread woken alone
// may start anywhere.
class WorkerPool {
public:
    // The program's pool. It is never destroyed, so tasks may still run while the program ends.
    static WorkerPool& Shared();

    // Queues copies of task, to run on as many threads at once when that many are idle, and
    // starts threads until the pool has at least copies of them. task must not throw. Throws
    // std::system_error, queueing nothing, when the pool has no thread and none can be started.
    void Run(const std::function<void()>& task, int copies);

    // The number of threads that "all cores" means: one per processor this program may run on,
    // at least 1.
    static int AllCores();

private:
    struct Worker {
        std::atomic<bool> woken{false}; // set once task holds the next task to run
        std::function<void()> task;
        std::thread::native_handle_type thread{};
    };

    WorkerPool() = default;
    void Work(Worker& worker, std::size_t index);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> workers_; // guarded by mutex_
    std::vector<Worker*> idle_;                    // guarded by mutex_, the latest idle last
    std::deque<std::function<void()>> tasks_;      // guarded by mutex_, for no idle worker yet
};

} // namespace vorlith
