#pragma once

#include "platform/audio/SoundImport.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Imports sound files on a worker thread of its own, one file at a time in
// the order they were queued, so the UI thread never decodes. The worker
// tells the UI thread through `wake` (which posts a message; it must be
// callable from any thread) after each file and when the progress moves;
// the UI thread then collects what finished with TakeFinished.
// The destructor cancels the file being imported and joins the worker.
class UserSoundImporter {
public:
    using ImportFunction =
        std::function<libQVAudio::ImportedSound(const std::string& path, const std::function<bool(double)>& progress)>;

    struct Finished {
        std::uint64_t job = 0;
        libQVAudio::ImportedSound sound;
    };

    // `import` does the work (libQVAudio::ImportSoundFile in the program).
    UserSoundImporter(ImportFunction import, std::function<void()> wake);
    ~UserSoundImporter();
    UserSoundImporter(const UserSoundImporter&) = delete;
    UserSoundImporter& operator=(const UserSoundImporter&) = delete;

    // Queues a file; returns its job number (counted from 1).
    std::uint64_t Queue(std::string path);
    // The files finished since the last call, in order.
    std::vector<Finished> TakeFinished();
    // Files queued or running, and the progress (0..1) of the running one.
    std::size_t Pending() const;
    double CurrentProgress() const;
    // Blocks until every queued file is finished and its wake-up was sent.
    void WaitUntilIdle();

private:
    void Run();

    ImportFunction import_;
    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable idle_;
    bool waking_ = false; // the last file's wake-up is being sent
    std::deque<std::pair<std::uint64_t, std::string>> queue_;
    std::vector<Finished> finished_;
    std::uint64_t nextJob_ = 1;
    bool running_ = false; // a file is being imported
    bool stopping_ = false;
    double progress_ = 0;
    int lastPercent_ = -1;
    std::thread worker_; // last: it starts once everything above exists
};
