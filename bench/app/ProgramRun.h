#pragma once

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One start of a windowed program as a fresh user would meet it: a private
// home, data folder and runtime folder (where single-instance locks live),
// removed again when the run ends.
namespace jt6test {
class WindowWatch;
}

namespace jt6bench {

// What to start, and the window that counts as its being shown.
struct ProgramLaunch {
    std::string path;
    std::string title; // WM_NAME of the window that counts as shown
    std::vector<std::string> args;
    std::vector<std::string> env; // "NAME=value" entries added to the environment
};

// The moments MapProbe noted in a run, from the spawn, in milliseconds; 0
// when it noted none. A paint is never earlier than the map.
struct Instructions {
    double mainThread = 0;
    double allThreads = 0;
};

struct ProbeTimes {
    double mapMs = 0;
    double paintMs = 0;
};

class ProgramRun {
public:
    explicit ProgramRun(ProgramLaunch launch);
    // Ends a program that still runs (SIGTERM, then SIGKILL) and removes its folders.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program and waits until its window is shown; false when it
    // ends or shows nothing within `timeout`. The time from the spawn to the
    // window's arrival is StartToShown().
    [[nodiscard]] bool StartAndWaitShown(jt6test::WindowWatch& watch, std::chrono::milliseconds timeout);
    std::chrono::duration<double, std::milli> StartToShown() const { return startToShown_; }
    // The window that counted as shown; 0 before it was.
    std::uint32_t Window() const { return window_; }

    // Starts the program with MapProbe preloaded and waits until it has
    // painted its window for the first time (or ended, or `timeout` passed).
    [[nodiscard]] bool StartAndWaitPainted(const std::string& probeLibrary, std::chrono::milliseconds timeout);
    ProbeTimes Probed() const;

    // Runs the program under callgrind with MapProbe preloaded to end it at
    // its map request; the instructions it ran, 0 when that failed.
    Instructions InstructionsToMap(const std::string& probeLibrary, std::chrono::milliseconds timeout);

    const ProgramLaunch& Launch() const { return launch_; }
    int Pid() const { return child_.pid(); }

    // Whether the program has ended by itself.
    bool Ended();

    // Lets the program run on its own for `period`; false when it ended meanwhile.
    [[nodiscard]] bool RunFor(std::chrono::milliseconds period);

    // SIGTERM, and SIGKILL when it has not ended after a few seconds; false then.
    bool Stop();

    // What the program wrote to its standard output and error, for failure reports.
    std::string Log() const;

private:
    std::vector<std::string> Environment() const;
    ProbeTimes ReadProbe() const;

    ProgramLaunch launch_;
    std::filesystem::path root_;
    jt6test::ChildProcess child_;
    int pidfd_ = -1;
    std::chrono::duration<double, std::milli> startToShown_{0};
    std::chrono::steady_clock::time_point started_{};
    std::uint32_t window_ = 0;
};

} // namespace jt6bench
