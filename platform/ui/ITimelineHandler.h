#pragma once

namespace SOUI {

// Receives an animation frame every 10 ms while registered with the
// application (SApplication::RegisterTimelineHandler). The application runs
// no frame timer while no handler is registered.
class ITimelineHandler {
public:
    virtual ~ITimelineHandler() = default;
    virtual void OnNextFrame() = 0;
};

} // namespace SOUI
