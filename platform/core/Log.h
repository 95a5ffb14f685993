#pragma once

#include <string_view>

// The program's one log. Every area writes through WriteLog (or WriteLogF)
// with its own tag, usually through a one-line macro of its own (JT6_OS_ERROR,
// SOUI_LOG_ERROR, LogError, ...). An entry goes to the installed log manager
// when it takes entries of that level and tag, and otherwise to standard
// error as one line:
//
//     velkor-jt6 <tag>: <message>
//
// The program installs no manager of its own; tests install one to see what
// was logged.
namespace SOUI {

// Log levels of the log manager.
enum LogLevel : int {
    LOG_LEVEL_TRACE = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_WARN = 3,
    LOG_LEVEL_ERROR = 4,
    LOG_LEVEL_FATAL = 5,
};

// Takes entries with a level, a tag and the place in the source that wrote
// them. At most one is installed.
class ILogMgr {
public:
    virtual ~ILogMgr() = default;
    // Whether entries of this level and tag are taken at all.
    virtual bool Accepts(int level, std::string_view tag) const = 0;
    virtual void Write(int level, std::string_view tag, const char* file, int line, const char* function,
                       std::string_view message) = 0;
};

// Installs the log manager (nullptr removes it). The manager is borrowed and
// must outlive its installation. Safe to call from any thread.
void SetLogMgr(ILogMgr* mgr);
// The installed log manager, or nullptr.
ILogMgr* GetLogMgr();

// The place in the source that writes an entry; JT6_LOG_SITE is the caller's.
struct LogSite {
    const char* file;
    int line;
    const char* function;
};

// Longest formatted message, terminator included; longer text is cut.
inline constexpr int kLogMaxBytes = 2048;

// Writes one entry. Never fails, never allocates, never shows anything to the
// user; safe from any thread, but not from a signal handler.
void WriteLog(int level, std::string_view tag, const LogSite& site, std::string_view message);
// The same with a printf-style message of at most kLogMaxBytes - 1 bytes.
void WriteLogF(int level, std::string_view tag, const LogSite& site, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace SOUI

#define JT6_LOG_SITE (::SOUI::LogSite{__FILE__, __LINE__, __func__})
