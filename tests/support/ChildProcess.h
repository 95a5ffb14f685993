#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace jt6test {

// A program started by a test, with extra environment variables, and waited for
// through a pidfd (no polling loops). The destructor kills a child that still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path) with argv and the current environment plus `env`
    // ("NAME=value" entries, replacing variables of the same name). Standard
    // output and error go to `logFile` when it is given. False when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::string& logFile = {});

    int pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }

    // Waits up to `timeout` for the child to end; its exit code (128 + signal
    // for a signal), or nothing on time-out.
    std::optional<int> wait(std::chrono::milliseconds timeout);

    // Sends a signal to a child that still runs.
    void signal(int sig);

private:
    void reset();

    int pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

// Runs a command to completion and returns its standard output; the exit code
// goes to *exitCode when it is given. The command is an argv, run without a shell.
std::string runCommand(const std::vector<std::string>& argv, int* exitCode = nullptr);

} // namespace jt6test
