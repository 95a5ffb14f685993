#pragma once

#include "platform/core/Log.h"

// Errors of the output choice (the tray menu's "Output", the virtual
// microphone, overlapping sounds), under the tag "output".
#define JT6_OUTPUT_ERROR(message) ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "output", JT6_LOG_SITE, (message))
