#pragma once

#include "tests/support/ChildProcess.h"

#include <string>
#include <utility>
#include <vector>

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

// Names a server in the environment for the object's life: PULSE_SERVER, and
// PULSE_SINK (unset when `sink` is empty); what was there before comes back.
class ServerEnvironment {
public:
    ServerEnvironment(const std::string& address, const std::string& sink);
    ~ServerEnvironment();
    ServerEnvironment(const ServerEnvironment&) = delete;
    ServerEnvironment& operator=(const ServerEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace jt6test
