#include "platform/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace SOUI {

namespace {
// The log manager slot: one of the two process-wide records, reachable before
// and after the application object.
std::atomic<ILogMgr*> installedLogMgr{nullptr};
} // namespace

void SetLogMgr(ILogMgr* mgr) { installedLogMgr.store(mgr, std::memory_order_release); }

ILogMgr* GetLogMgr() { return installedLogMgr.load(std::memory_order_acquire); }

void WriteLog(int level, std::string_view tag, const LogSite& site, std::string_view message)
{
    if (ILogMgr* mgr = GetLogMgr(); mgr && mgr->Accepts(level, tag)) {
        mgr->Write(level, tag, site.file, site.line, site.function, message);
        return;
    }
    // A message that already ends its line keeps one line feed.
    const bool endsLine = !message.empty() && message.back() == '\n';
    std::fprintf(stderr, "velkor-jt6 %.*s: %.*s%s", int(tag.size()), tag.data(), int(message.size()), message.data(),
                 endsLine ? "" : "\n");
}

void WriteLogF(int level, std::string_view tag, const LogSite& site, const char* format, ...)
{
    char message[kLogMaxBytes];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (n < 0)
        message[0] = '\0';
    WriteLog(level, tag, site, message);
}

} // namespace SOUI
