#pragma once

#include "tests/support/ChildProcess.h"

#include <string>

namespace jt6test {

// A PulseAudio server of the test's own, with one null sink as its default
// output, that the test can take away and bring back. Its folder (socket,
// configuration, log) is removed with the object.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and returns once it accepts connections; false when
    // it does not start.
    bool Start();
    // Kills the server as a crash would, and waits until it is gone.
    void Kill();

    // For PULSE_SERVER and PULSE_SINK.
    std::string Address() const { return "unix:" + dir_ + "/native"; }
    static std::string SinkName() { return "jt6_private"; }
    // What the server wrote, for failure reports.
    std::string Log() const;

private:
    std::string dir_;
    ChildProcess server_;
};

} // namespace jt6test
