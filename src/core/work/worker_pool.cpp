#include "core/work/worker_pool.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace vorlith {

namespace {

// The processors this program may run on, as the system numbers them; empty when unknown. Never
// destroyed: the pool's threads read it while the program ends.
const std::vector<int>& AllowedProcessors() {
    static const std::vector<int>* const processors = [] {
        auto* allowed = new std::vector<int>;
#ifdef __linux__
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &set)) {
                    allowed->push_back(cpu);
                }
            }
        }
#endif
        return allowed;
    }();
    return *processors;
}

// Keeps a thread to one processor, or lets it run on all the program may use again. Where that
// fails, the thread runs wherever the system puts it.
void KeepTo([[maybe_unused]] std::thread::native_handle_type thread,
            [[maybe_unused]] const std::vector<int>& processors) {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : processors) {
        CPU_SET(cpu, &set);
    }
    pthread_setaffinity_np(thread, sizeof set, &set);
#endif
}

std::thread::native_handle_type ThisThread() {
#ifdef __linux__
    return pthread_self();
#else
    return {};
#endif
}

} // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

void WorkerPool::Run(const std::function<void()>& task, int copies) {
    std::vector<Worker*> handed;
    {
        const std::lock_guard lock(mutex_);
        while (workers_.size() < static_cast<std::size_t>(std::max(copies, 0))) {
            auto worker = std::make_unique<Worker>();
            try {
                std::thread thread(
                    [this, raw = worker.get(), index = workers_.size()] { Work(*raw, index); });
                worker->thread = thread.native_handle();
                thread.detach();
            } catch (const std::system_error&) {
                if (!workers_.empty()) {
                    break; // the tasks share the threads there are
                }
                throw;
            }
            idle_.push_back(worker.get());
            workers_.push_back(std::move(worker));
        }
        for (int i = 0; i < copies; ++i) {
            if (idle_.empty()) {
                tasks_.push_back(task);
                continue;
            }
            Worker* worker = idle_.back();
            idle_.pop_back();
            worker->task = task;
            handed.push_back(worker);
        }
    }
    if (handed.size() == 1 && AllowedProcessors().size() > 1) {
        // A lone thread cannot meet another on its processor: it wakes wherever the system
        // finds room, rather than behind another program on its own processor.
        KeepTo(handed.front()->thread, AllowedProcessors());
    }
    for (Worker* worker : handed) {
        worker->woken.store(true);
        worker->woken.notify_one();
    }
}

int WorkerPool::AllCores() {
    const auto allowed = static_cast<int>(AllowedProcessors().size());
    return std::max(allowed > 0 ? allowed : static_cast<int>(std::thread::hardware_concurrency()),
                    1);
}

void WorkerPool::Work(Worker& worker, std::size_t index) {
    // The processor the thread sleeps on, so that it wakes there: threads woken together are
    // otherwise often put on one processor while another stays idle, and wait there for each
    // other for milliseconds. Awake, the thread may move, so that it does not wait behind other
    // programs on its own processor.
    const std::vector<int>& processors = AllowedProcessors();
    const bool keep = processors.size() > 1;
    const std::vector<int> home =
        keep ? std::vector<int>{processors[index % processors.size()]} : std::vector<int>{};
    for (;;) {
        if (keep) {
            KeepTo(ThisThread(), home);
        }
        worker.woken.wait(false);
        if (keep) {
            KeepTo(ThisThread(), processors);
        }
        std::function<void()> task = std::move(worker.task);
        for (;;) {
            task();
            task = nullptr; // what the task holds is released as soon as it is done
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                worker.woken.store(false);
                idle_.push_back(&worker);
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
    }
}

} // namespace vorlith
