/*
 * Keeps transfer threads that outlive their window until they are joined.
 */
#include "HidDevice/KeyLoad/SendWorkers.h"

void CSendWorkers::Adopt(std::thread worker)
{
    if (!worker.joinable())
        return;
    std::lock_guard lock(mutex_);
    workers_.push_back(std::move(worker));
}

void CSendWorkers::JoinAll()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined outside it, so Adopt never waits for a transfer.
        workers.swap(workers_);
    }
    for (std::thread& worker : workers)
        worker.join();
}

bool CSendWorkers::Empty()
{
    std::lock_guard lock(mutex_);
    return workers_.empty();
}
