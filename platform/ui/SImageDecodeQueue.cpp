#include "platform/ui/SImageDecodeQueue.h"

#include "platform/ui/ImageDecoder.h"

namespace SOUI {

void SDeferredDecode::Run()
{
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Pending)
            return;
        state_ = State::Running;
    }
    SImage image = detail::DecodeStillImage(bytes_);
    {
        std::lock_guard lock(mutex_);
        image_ = std::move(image);
        state_ = State::Done;
    }
    done_.notify_all();
}

SImage SDeferredDecode::Take()
{
    std::unique_lock lock(mutex_);
    if (state_ == State::Pending) {
        state_ = State::Done;
        lock.unlock();
        return detail::DecodeStillImage(bytes_);
    }
    done_.wait(lock, [this] { return state_ == State::Done; });
    return std::move(image_);
}

SImageDecodeQueue::~SImageDecodeQueue() { Stop(); }

void SImageDecodeQueue::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void SImageDecodeQueue::Add(const std::shared_ptr<SDeferredDecode>& decode)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(decode);
        if (!worker_.joinable())
            worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void SImageDecodeQueue::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        std::shared_ptr<SDeferredDecode> next = queue_.front().lock();
        queue_.pop_front();
        lock.unlock();
        if (next)
            next->Run();
        lock.lock();
    }
}

} // namespace SOUI
