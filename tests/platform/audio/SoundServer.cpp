/*
 * Runs a private PulseAudio process out of a temporary folder and points client environment
 * variables at a chosen server. The constructor makes the folder, Start writes the configuration
 * into it and waits for the server's log to report startup, and the destructor kills the process
 * before it deletes the folder. Start clears the old socket and log first, so it can follow a
 * Kill. ServerEnvironment keeps no link to the server object: it swaps two variables and puts them
 * back.
 */
#include "tests/platform/audio/SoundServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace jt6test {

SoundServer::SoundServer()
{
    // mkdtemp writes the unique name over the X characters in place, so it needs a mutable buffer.
    // On failure dir_ stays empty, which Start and the destructor check.
    std::string pattern = std::filesystem::temp_directory_path() / "jt6-server.XXXXXX";
    if (::mkdtemp(pattern.data()))
        dir_ = pattern;
}

SoundServer::~SoundServer()
{
    Kill();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool SoundServer::Start()
{
    if (dir_.empty())
        return false;
    const std::string config = dir_ + "/default.pa";
    std::ofstream(config) << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << dir_ << "/native\n"
                          << "load-module module-null-sink sink_name=" << SinkName()
                          << " rate=48000 channels=2 norewinds=1\n"
                          << "set-default-sink " << SinkName() << "\n";
    std::filesystem::create_directories(dir_ + "/run");
    // A log from an earlier run would already hold the startup line that the loop below looks for.
    std::filesystem::remove(dir_ + "/native");
    std::filesystem::remove(dir_ + "/log");
    // The server logs when it has loaded its modules and serves connections;
    // its log is read again each time it grows.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // The folder is watched because the log does not exist yet, and the watch is set before the
    // launch so that no early write is missed.
    if (watch < 0 || ::inotify_add_watch(watch, dir_.c_str(), IN_MODIFY) < 0)
        return false;
    bool ok = server_.start({"/usr/bin/pulseaudio", "--daemonize=no", "-n", "-F", config, "--exit-idle-time=-1",
                             "--use-pid-file=no", "--system=no", "--realtime=no", "--high-priority=no",
                             "--log-target=stderr", "--log-level=info"},
                            {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_ + "/run",
                             // off the session bus, where the stack's server holds the name
                             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ + "/no-bus"},
                            dir_ + "/log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    while (ok && !ready && std::chrono::steady_clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        // The one-second limit lets the loop check its deadline even while the log is quiet.
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        // The events themselves are not used; reading them empties the queue, so the next poll
        // waits for new writes.
        if (::read(watch, events, sizeof events) < 0)
            break;
        ready = Log().find("Daemon startup complete") != std::string::npos;
        // A server that has exited ends the wait early instead of using up the ten seconds.
        ok = server_.running();
    }
    ::close(watch);
    return ready;
}

void SoundServer::Kill()
{
    if (!server_.running())
        return;
    server_.signal(SIGKILL);
    (void)server_.wait(std::chrono::seconds(10));
}

std::string SoundServer::Log() const
{
    std::ifstream in(dir_ + "/log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ServerEnvironment::ServerEnvironment(const std::string& address, const std::string& sink)
{
    // An unset variable is saved as an empty string, and the destructor turns an empty value back
    // into unset.
    for (const char* name : {"PULSE_SERVER", "PULSE_SINK"})
        saved_.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
    ::setenv("PULSE_SERVER", address.c_str(), 1);
    sink.empty() ? ::unsetenv("PULSE_SINK") : ::setenv("PULSE_SINK", sink.c_str(), 1);
}

ServerEnvironment::~ServerEnvironment()
{
    for (const auto& [name, value] : saved_)
        value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace jt6test
