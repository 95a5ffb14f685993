/*
 * Collects the messages a transfer posts so that a test can compare them after or during the run.
 * The function from Poster appends under the mutex and wakes waiters, while the readers take
 * copies under the same mutex, so the worker and the test thread may use it at once.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "HidDevice/KeyLoad/SendTask.h"

// Stands in for the transfer window: keeps every message the worker posts.
class SendRecorder {
public:
    struct Message {
        SOUI::UINT msg;
        SOUI::WPARAM wParam;
        SOUI::LPARAM lParam;
        bool operator==(const Message&) const = default;
    };

    // The returned function keeps a pointer to this recorder, which must outlive every task
    // holding it.
    SendPostFn Poster()
    {
        return [this](SOUI::HWND, SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam) {
            std::lock_guard lock(mutex_);
            messages_.push_back({msg, wParam, lParam});
            changed_.notify_all();
            return true;
        };
    }
    std::vector<Message> Messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // The values WM_SEND_PROGRESS carried, in order.
    std::vector<SOUI::WPARAM> Progress()
    {
        std::vector<SOUI::WPARAM> values;
        // Messages takes the lock itself, so Progress must not hold the mutex here.
        for (const Message& m : Messages())
            if (m.msg == WM_SEND_PROGRESS)
                values.push_back(m.wParam);
        return values;
    }
    // Looks only at the last message, as done is expected to end the sequence; returns false on
    // timeout.
    bool WaitForDone(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout,
                                 [this] { return !messages_.empty() && messages_.back().msg == WM_SEND_DONE; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> messages_;
};
