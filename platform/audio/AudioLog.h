#pragma once

#include "platform/core/Log.h"

// Errors of the audio engine, under the tag "audio" (platform/core/Log.h).
#define JT6_AUDIO_ERROR(message) ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "audio", JT6_LOG_SITE, (message))
