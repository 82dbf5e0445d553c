#include "core/work/worker_pool.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace vorlith {

WorkerPool& WorkerPool::Shared() {
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

void WorkerPool::Run(const std::function<void()>& task, int copies) {
    {
        const std::lock_guard lock(mutex_);
        for (int i = 0; i < copies; ++i) {
            tasks_.push_back(task);
        }
        for (; threads_ < copies; ++threads_) {
            try {
                std::thread([this] { Work(); }).detach();
            } catch (const std::system_error&) {
                if (threads_ > 0) {
                    break; // the tasks share the threads there are
                }
                tasks_.clear();
                throw;
            }
        }
    }
    wake_.notify_all();
}

int WorkerPool::AllCores() {
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace vorlith
