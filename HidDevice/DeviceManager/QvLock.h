#pragma once

#include <mutex>

// The device link's critical section: a plain mutex, locked for a few
// instructions at a time. Use QvLock::Guard for a scope.
class QvLock {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

    class Guard {
    public:
        explicit Guard(QvLock& lock) : lock_(lock) { lock_.Lock(); }
        ~Guard() { lock_.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        QvLock& lock_;
    };

private:
    std::mutex mutex_;
};
