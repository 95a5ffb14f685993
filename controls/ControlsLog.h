#pragma once

#include "platform/core/Log.h"

// Errors of the program's controls, under the toolkit's tag "soui"
// (platform/core/Log.h).
#define QV_LOG_ERROR(message) ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "soui", JT6_LOG_SITE, (message))
