#pragma once

#include "platform/core/Log.h"

// Errors of the operating-system services, printf-style, under the tag "os"
// (platform/core/Log.h). Not for use in signal handlers.
#define JT6_OS_ERROR(...) ::SOUI::WriteLogF(::SOUI::LOG_LEVEL_ERROR, "os", JT6_LOG_SITE, __VA_ARGS__)
