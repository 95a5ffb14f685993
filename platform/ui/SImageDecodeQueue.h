#pragma once

#include "platform/ui/SImage.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace SOUI {

// The decoding of one encoded still image, done once by whichever thread
// comes first: the queue's worker (Run) or the image's first use (Take).
class SDeferredDecode {
public:
    // `bytes` must outlive this (resources built into the program).
    explicit SDeferredDecode(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // Decodes unless a thread has begun already. Any thread.
    void Run();
    // The decoded image, handed over once: waits while another thread
    // decodes, decodes on this thread when none has begun.
    SImage Take();

private:
    enum class State { Pending, Running, Done };
    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Pending;
    std::span<const unsigned char> bytes_;
    SImage image_;
};

// A worker thread that decodes images in the order they are added, so that
// their pixels are ready when they are first drawn and the UI thread does not
// decode them. The worker starts with the first image. An image still queued
// when the queue goes is decoded on its first use instead.
class SImageDecodeQueue {
public:
    SImageDecodeQueue() = default;
    // Stop.
    ~SImageDecodeQueue();
    SImageDecodeQueue(const SImageDecodeQueue&) = delete;
    SImageDecodeQueue& operator=(const SImageDecodeQueue&) = delete;

    // Queues `decode`; the queue holds it weakly, so an image dropped before
    // its turn costs nothing.
    void Add(const std::shared_ptr<SDeferredDecode>& decode);
    // Lets the decode in progress finish and ends the worker; what is still
    // queued, and what is added later, decodes on first use. The backend's
    // decoder must outlive this call.
    void Stop();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<SDeferredDecode>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace SOUI
