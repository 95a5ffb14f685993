#pragma once

#include <cstddef>

namespace SOUI {

// What the UI thread's event loop (EventLoop.h) needs from the native system:
// waiting for events, waking the waiting thread, the frame timer and file
// descriptors' readiness. Everything else about the loop is portable and
// lives in EventLoop. The backend implements it (qt/QtEventLoopBackend.cpp).
//
// A backend runs nested levels: RunLevel waits for and handles native events
// (host windows' input, paint and timers included) until its level is
// ended. Levels are numbered from 0, the outermost one running.
class IEventLoopBackend {
public:
    // The loop's side, called by the backend on the UI thread.
    class Client {
    public:
        // Wake was called.
        virtual void OnWake() = 0;
        // A period of the frame timer passed.
        virtual void OnFrame() = 0;
        // The descriptor of a watch is readable.
        virtual void OnReadable(int watchId) = 0;

    protected:
        ~Client() = default;
    };

    virtual ~IEventLoopBackend() = default;

    // Runs a new level inside the running ones until ExitLevel ends it;
    // returns the code given there.
    virtual int RunLevel() = 0;
    // Ends the running level `level` with `code`. A level returns only after
    // the levels inside it have; ending it again replaces the code.
    virtual void ExitLevel(std::size_t level, int code) = 0;
    // Handles every native event that is ready now, without waiting.
    virtual void ProcessReady() = 0;
    // Makes the UI thread call Client::OnWake soon, once per call. Any thread.
    virtual void Wake() = 0;
    // Calls Client::OnFrame every `periodMs` until StopFrameTimer.
    virtual void StartFrameTimer(int periodMs) = 0;
    virtual void StopFrameTimer() = 0;
    // Reports `fd` as Client::OnReadable(watchId) whenever it is readable,
    // until Unwatch. False when the descriptor cannot be watched.
    [[nodiscard]] virtual bool Watch(int watchId, int fd) = 0;
    // Ends a watch; safe while its OnReadable runs.
    virtual void Unwatch(int watchId) = 0;
};

} // namespace SOUI
