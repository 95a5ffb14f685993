/*
 * Runs imports one at a time on a worker thread, in the order queued. Queue hands over a path and
 * returns a job number; the result waits in finished_ until TakeFinished collects it. wake_ is
 * called from the worker when there is progress or a result. mutex_ guards the shared state and is
 * released during the import and the wake calls.
 */
#include "board/UserSoundImporter.h"

#include <cmath>
#include <utility>

// The thread starts inside the initialiser list, so the members Run uses must be declared before
// worker_.
UserSoundImporter::UserSoundImporter(ImportFunction import, std::function<void()> wake)
    : import_(std::move(import)), wake_(std::move(wake)), worker_([this] { Run(); })
{}

UserSoundImporter::~UserSoundImporter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeWorker_.notify_all();
    // The join waits for a running import, which learns of the stop when its next progress call
    // returns false.
    worker_.join();
}

std::uint64_t UserSoundImporter::Queue(std::string path)
{
    std::uint64_t job = 0;
    {
        std::lock_guard lock(mutex_);
        job = nextJob_++;
        queue_.emplace_back(job, std::move(path));
    }
    wakeWorker_.notify_all();
    return job;
}

std::vector<UserSoundImporter::Finished> UserSoundImporter::TakeFinished()
{
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

std::size_t UserSoundImporter::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

double UserSoundImporter::CurrentProgress() const
{
    std::lock_guard lock(mutex_);
    return progress_;
}

void UserSoundImporter::WaitUntilIdle()
{
    std::unique_lock lock(mutex_);
    // waking_ keeps the wait going until the last wake_ call has returned.
    idle_.wait(lock, [this] { return queue_.empty() && !running_ && !waking_; });
}

void UserSoundImporter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wakeWorker_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping comes before the queue, so jobs not yet begun are dropped.
        if (stopping_)
            return;
        auto [job, path] = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        progress_ = 0;
        lastPercent_ = -1;
        lock.unlock();

        const auto progress = [this](double fraction) {
            bool moved = false;
            {
                std::lock_guard inner(mutex_);
                if (stopping_)
                    return false;
                progress_ = fraction;
                const int percent = static_cast<int>(std::lround(fraction * 100));
                // Wakes are limited to whole percents: 0.121 and 0.124 both round to 12, so the
                // second is silent.
                moved = percent != lastPercent_;
                lastPercent_ = percent;
            }
            if (moved && wake_)
                wake_();
            return true;
        };
        libQVAudio::ImportedSound sound;
        if (import_)
            sound = import_(path, progress);
        else
            sound.error = libQVAudio::ImportError::NoDecoder;

        lock.lock();
        running_ = false;
        waking_ = true;
        finished_.push_back({job, std::move(sound)});
        // The lock is released so that wake_ may call TakeFinished or Pending.
        lock.unlock();
        if (wake_)
            wake_();
        lock.lock();
        waking_ = false;
        idle_.notify_all();
    }
}
