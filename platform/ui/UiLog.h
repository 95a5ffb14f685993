#pragma once

#include "platform/core/Log.h"

// The toolkit's own errors, under the tag "soui" (platform/core/Log.h).
#define SOUI_LOG_ERROR(message) ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "soui", JT6_LOG_SITE, (message))
