#pragma once

#include <mutex>
#include <thread>
#include <vector>

// Transfer workers whose window went away before they ended (the program
// exits during a transfer). They still send through the device manager, so
// the device stack keeps them and waits for them before it is destroyed:
// closing the device first makes their exchanges fail at once, so the wait
// is short.
class CSendWorkers {
public:
    CSendWorkers() = default;
    ~CSendWorkers() { JoinAll(); }

    CSendWorkers(const CSendWorkers&) = delete;
    CSendWorkers& operator=(const CSendWorkers&) = delete;

    // Takes over a running worker. Thread-safe.
    void Adopt(std::thread worker);
    // Waits for every adopted worker.
    void JoinAll();
    bool Empty();

private:
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};
