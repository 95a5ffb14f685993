/*
 * Passes an error to the log manager if it accepts the entry, otherwise prints it to standard
 * error.
 */
#include "board/BoardLog.h"

#include "platform/ui/SLog.h"

#include <cstdio>

void LogBoardError(std::string_view message, std::source_location where)
{
    constexpr std::string_view kTag = "board";
    SOUI::ILogMgr* mgr = SOUI::GetLogMgr();
    if (mgr && mgr->accepts(SOUI::LOG_LEVEL_ERROR, kTag)) {
        mgr->write(SOUI::LOG_LEVEL_ERROR, kTag, where.file_name(), static_cast<int>(where.line()),
                   where.function_name(), message);
        return;
    }
    // The length is passed explicitly because a string_view need not end in a null.
    std::fprintf(stderr, "velkor-jt6: %.*s\n", static_cast<int>(message.size()), message.data());
}
