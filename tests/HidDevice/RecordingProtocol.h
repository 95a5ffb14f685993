#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "HidDevice/Protocol/Protocol.h"

// The frame rules of CProtocol with device hooks that record what reaches
// them: the unsolicited frames, the thread that delivered each, and the
// manager attached.
class RecordingProtocol final : public CProtocol {
public:
    using Frame = std::array<uint8_t, 40>;

    void OnUnsolicitedFrame(const uint8_t* frame) override
    {
        {
            std::lock_guard lock(mutex_);
            Frame copy;
            std::memcpy(copy.data(), frame, copy.size());
            frames_.push_back(copy);
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }
    void OnAttach(ICommDeviceMgmt* manager) override { attached_.store(manager); }
    void OnDetach() override { attached_.store(nullptr); }

    ICommDeviceMgmt* Attached() const { return attached_.load(); }

    // Waits until count unsolicited frames have arrived.
    bool WaitForUnsolicited(size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return frames_.size() >= count; });
    }
    std::vector<Frame> Frames()
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Frame> frames_;
    std::vector<std::thread::id> threads_;
    std::atomic<ICommDeviceMgmt*> attached_{nullptr};
};
