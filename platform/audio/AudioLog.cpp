/*
 * Each error goes to exactly one sink, chosen anew on every call.
 */
#include "platform/audio/AudioLog.h"

#include "platform/ui/SLog.h"

#include <cstdio>

namespace libQVAudio {

namespace {
constexpr std::string_view kTag = "audio";
}

void LogAudioError(std::string_view message, std::source_location where)
{
    SOUI::ILogMgr* mgr = SOUI::GetLogMgr();
    if (mgr && mgr->accepts(SOUI::LOG_LEVEL_ERROR, kTag)) {
        mgr->write(SOUI::LOG_LEVEL_ERROR, kTag, where.file_name(), static_cast<int>(where.line()),
                   where.function_name(), message);
        return;
    }
    // A string_view need not end in a zero byte, so the precision bounds the read; the source
    // location is dropped here.
    std::fprintf(stderr, "velkor-jt6 audio: %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace libQVAudio
