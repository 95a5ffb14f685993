/*
 * Records log entries in memory so that tests can compare them; a mutex guards the list, since
 * code under test may log from other threads.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

// Installs itself as the toolkit's log manager for its lifetime and keeps
// every entry it is given.
class LogCapture final : public SOUI::ILogMgr {
public:
    struct Entry {
        int level;
        std::string tag, file, function, message;
        int line;
    };

    // With false, only error-level entries are declined; other levels are still accepted.
    explicit LogCapture(bool acceptsErrors = true) : acceptsErrors_(acceptsErrors) { SOUI::SetLogMgr(this); }
    // Leaves no manager installed instead of restoring an earlier one, so captures must not be
    // nested.
    ~LogCapture() override { SOUI::SetLogMgr(nullptr); }

    bool Accepts(int level, std::string_view) const override
    {
        return acceptsErrors_ || level != SOUI::LOG_LEVEL_ERROR;
    }
    void Write(int level, std::string_view tag, const char* file, int line, const char* function,
               std::string_view message) override
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(tag), file, function, std::string(message), line});
    }

    // Returns a copy, which stays valid while other threads keep logging.
    std::vector<Entry> Entries()
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const Entry& e : entries_)
            texts.push_back(e.message);
        return texts;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    const bool acceptsErrors_;
    std::mutex mutex_;
    std::vector<Entry> entries_;
};
