#pragma once

#include "platform/core/Log.h"

// Errors of the board, under the tag "board" (platform/core/Log.h). Never
// shows anything to the user.
#define JT6_BOARD_ERROR(message) ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "board", JT6_LOG_SITE, (message))
