#pragma once

#include "platform/core/Messages.h"

namespace SOUI {

// What receives window messages by handle: a host window registered in the
// WindowRegistry. Messages arrive on the UI thread only.
class IMessageTarget {
public:
    // Handles one message and returns its result.
    virtual LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    // Targets are owned by whoever made them, never through this interface.
    ~IMessageTarget() = default;
};

} // namespace SOUI
