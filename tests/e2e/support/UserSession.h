#pragma once

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace jt6test {

// One user's private session for the program under test: its own home, data
// folder and runtime folder (so instances of different tests never meet),
// removed again with the object.
class UserSession {
public:
    // `extraEnv` ("NAME=value") is added to every start, e.g. PULSE_SINK.
    explicit UserSession(std::vector<std::string> extraEnv = {});
    ~UserSession();
    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

    // Starts `program` with `args`; its output goes to a log in the session.
    ChildProcess start(const std::string& program, const std::vector<std::string>& args = {});
    // Runs `program` with `args` in the session to its end: its exit code,
    // and standard output and error together in `output`.
    int run(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr) const;

    std::vector<std::string> env() const;
    // The program's per-user data folder ($XDG_DATA_HOME/VelkorJt6).
    std::filesystem::path dataFolder() const { return root_ / "data" / "VelkorJt6"; }

private:
    std::filesystem::path root_;
    std::vector<std::string> extraEnv_;
    int runs_ = 0;
};

// The main window ("VELKOR JT6") of the process `pid` once it is shown, or 0.
std::uint32_t WaitForShownWindow(int pid);

// Every shown window of the process `pid`, whatever its name.
std::vector<std::uint32_t> VisibleWindowsOf(int pid);

// The shown window of the process `pid` whose top-left corner is at (x, y)
// (a popup menu), or 0 when none shows up within a few seconds.
std::uint32_t WaitForWindowAt(int pid, int x, int y);

// Every window named "VELKOR JT6" of the process `pid`, shown or not.
std::vector<std::string> WindowsOf(int pid);

// Waits until `holds` is true, asked again whenever something in `folder`
// (which must exist) is written, made, renamed or deleted; true when it held
// within `timeout`.
bool WaitForFolder(const std::filesystem::path& folder, const std::function<bool()>& holds,
                   std::chrono::milliseconds timeout);

} // namespace jt6test
