#pragma once

#include "platform/ui/IEventLoopBackend.h"

#include <functional>
#include <memory>

namespace SOUI {

// The native side of the application object (the backend implements it, in
// qt/QtApplication.cpp): it opens the display and makes the native
// application object and the event loop's backend.
class INativeApplication {
public:
    virtual ~INativeApplication() = default;
    // Whether the display could be opened. Nothing else may be used when not.
    virtual bool IsValid() const = 0;
    // The backend of the UI thread's event loop, reporting to `client`.
    virtual std::unique_ptr<IEventLoopBackend> CreateEventLoopBackend(IEventLoopBackend::Client& client) = 0;
    // What to do when the connection to the display breaks (the X server
    // went away at the end of the session). The native library ends the
    // process from inside its event dispatch then; `onLost` runs first and
    // its result becomes the exit code, and nothing else of the process runs
    // after it: no static destructor, no other exit handler.
    virtual void SetDisplayLostHandler(std::function<int()> onLost) = 0;
    // The screen's scale in percent, as the desktop sets it (100 normal, 200
    // for a double-density screen): window sizes and coordinates stay in
    // units of the normal scale and the native side draws them that much
    // larger.
    virtual int DeviceScale() const = 0;
};

// Opens the display (QT_QPA_PLATFORM=offscreen works without one). Logs and
// returns an object that is not valid when no display can be opened.
std::unique_ptr<INativeApplication> CreateNativeApplication(int argc, char** argv);

} // namespace SOUI
