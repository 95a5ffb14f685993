#pragma once

#include "platform/core/Messages.h"

namespace SOUI {

// Sees every message of the UI thread (input, timers, posted messages,
// hotkeys) before it is dispatched to its window. Returning true swallows
// the message.
class IMessageFilter {
public:
    virtual ~IMessageFilter() = default;
    virtual bool PreTranslateMessage(MSG* msg) = 0;
};

} // namespace SOUI
