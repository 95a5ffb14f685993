/*
 * Routes a control's error message to the log manager or, failing that, to stderr.
 */
#include "controls/ControlsLog.h"

#include "platform/ui/SLog.h"

#include <cstdio>

namespace SOUI {

void LogControlError(const char* file, int line, const char* function, std::string_view message)
{
    constexpr std::string_view kTag = "soui";
    ILogMgr* mgr = GetLogMgr();
    if (mgr && mgr->accepts(LOG_LEVEL_ERROR, kTag)) {
        mgr->write(LOG_LEVEL_ERROR, kTag, file, line, function, message);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s:%d %s: %.*s\n", file, line, function, int(message.size()), message.data());
}

} // namespace SOUI
