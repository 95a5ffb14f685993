#pragma once

#include "platform/core/Log.h"

#include <string>
#include <vector>

namespace jt6test {

// Installs itself as the toolkit's log manager for its lifetime and keeps the
// error entries written meanwhile.
class LogCapture : public SOUI::ILogMgr {
public:
    LogCapture() { SOUI::SetLogMgr(this); }
    ~LogCapture() override { SOUI::SetLogMgr(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Accepts(int level, std::string_view) const override { return level >= SOUI::LOG_LEVEL_ERROR; }
    void Write(int level, std::string_view, const char*, int, const char*, std::string_view message) override
    {
        if (level == SOUI::LOG_LEVEL_ERROR)
            errors.emplace_back(message);
    }

    std::vector<std::string> errors;
};

} // namespace jt6test
