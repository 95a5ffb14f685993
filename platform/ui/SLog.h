#pragma once

#include <string_view>

namespace SOUI {

// Log levels of the toolkit's log manager.
enum LogLevel : int {
    LOG_LEVEL_TRACE = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_WARN = 3,
    LOG_LEVEL_ERROR = 4,
    LOG_LEVEL_FATAL = 5,
};

// The toolkit's log manager: takes entries with a level, a tag and the place
// in the source that wrote them. The program installs at most one.
class ILogMgr {
public:
    virtual ~ILogMgr() = default;
    // Whether entries of this level and tag are taken at all.
    virtual bool accepts(int level, std::string_view tag) const = 0;
    virtual void write(int level, std::string_view tag, const char* file, int line, const char* function,
                       std::string_view message) = 0;
};

// Installs the log manager (nullptr removes it). The manager is borrowed and
// must outlive its installation. Safe to call from any thread.
void SetLogMgr(ILogMgr* mgr);
// The installed log manager, or nullptr.
ILogMgr* GetLogMgr();

} // namespace SOUI
