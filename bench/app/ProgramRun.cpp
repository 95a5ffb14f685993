/*
 * Starts a program in a temporary home and measures it in one of three ways: the time until its
 * window shows, the map and paint times noted by a preloaded probe, or the instructions counted by
 * callgrind. The constructor makes root_, and the three start methods give up when it stayed
 * empty. Two of them open pidfd_, on which RunFor sleeps until the program ends or the period is
 * over. ReadProbe counts from started_, which StartAndWaitPainted sets. The destructor stops the
 * program before it removes the folders.
 */
#include "bench/app/ProgramRun.h"

#include "tests/support/x11/WindowWatch.h"

#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace jt6bench {

namespace fs = std::filesystem;

ProgramRun::ProgramRun(ProgramLaunch launch) : launch_(std::move(launch))
{
    // mkdtemp fills in the X's in place, so it needs a writable buffer; on failure root_ stays
    // empty and the start methods return at once.
    std::string pattern = (fs::temp_directory_path() / "jt6-bench.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    root_ = pattern;
    for (const char* sub : {"home", "data", "run"})
        fs::create_directory(root_ / sub);
    // An XDG runtime folder must be open to its owner alone, whatever the umask gave.
    chmod((root_ / "run").c_str(), 0700);
}

ProgramRun::~ProgramRun()
{
    Stop();
    if (pidfd_ >= 0)
        ::close(pidfd_);
    if (!root_.empty()) {
        // The error_code overload reports a failure without throwing, which would end the process
        // from a destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
}

bool ProgramRun::StartAndWaitShown(jt6test::WindowWatch& watch, std::chrono::milliseconds timeout)
{
    if (root_.empty())
        return false;
    std::vector<std::string> argv{launch_.path};
    argv.insert(argv.end(), launch_.args.begin(), launch_.args.end());
    const auto started = std::chrono::steady_clock::now();
    if (!child_.start(argv, Environment(), (root_ / "output.log").string()))
        return false;
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, child_.pid(), 0));
    // The deadline counts from before the spawn, so a slow start uses up part of the timeout.
    window_ = watch.WaitForShown(child_.pid(), launch_.title, pidfd_, started + timeout);
    startToShown_ = std::chrono::steady_clock::now() - started;
    return window_ != 0;
}

std::vector<std::string> ProgramRun::Environment() const
{
    std::vector<std::string> env{"HOME=" + (root_ / "home").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
                                 "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
    env.insert(env.end(), launch_.env.begin(), launch_.env.end());
    return env;
}

// A line holds a word and a time in nanoseconds. With the spawn at 5000000000, "map 5120000000"
// gives 120 ms, and a paint noted at 90 ms is raised to 120. A paint without a map reads as 0, so
// StartAndWaitPainted waits on until both are there; a missing file gives zeros.
ProbeTimes ProgramRun::ReadProbe() const
{
    ProbeTimes times;
    std::ifstream in(root_ / "probe.txt");
    std::string what;
    long long ns = 0;
    const auto spawnNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started_.time_since_epoch()).count();
    while (in >> what >> ns) {
        const double ms = double(ns - spawnNs) / 1e6;
        (what == "map" ? times.mapMs : times.paintMs) = ms;
    }
    // Pixels put before the map are seen at the map.
    if (times.mapMs == 0)
        times.paintMs = 0;
    else if (times.paintMs > 0 && times.paintMs < times.mapMs)
        times.paintMs = times.mapMs;
    return times;
}

ProbeTimes ProgramRun::Probed() const { return ReadProbe(); }

bool ProgramRun::StartAndWaitPainted(const std::string& probeLibrary, std::chrono::milliseconds timeout)
{
    if (root_.empty())
        return false;
    launch_.env.push_back("LD_PRELOAD=" + probeLibrary);
    launch_.env.push_back("JT6_PROBE_FILE=" + (root_ / "probe.txt").string());
    std::vector<std::string> argv{launch_.path};
    argv.insert(argv.end(), launch_.args.begin(), launch_.args.end());
    // steady_clock is CLOCK_MONOTONIC, the clock the probe notes.
    started_ = std::chrono::steady_clock::now();
    if (!child_.start(argv, Environment(), (root_ / "output.log").string()))
        return false;
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, child_.pid(), 0));
    // The probe writes a file, which nothing can wait on: look every millisecond.
    const auto deadline = started_ + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadProbe().paintMs > 0)
            return true;
        // A poll cut short by a signal is no end of the program: ask.
        if (!RunFor(std::chrono::milliseconds(1)) && Ended())
            return false;
    }
    return false;
}

namespace {

// The instruction count callgrind wrote into `file`, 0 when none.
double CallgrindTotal(const fs::path& file)
{
    // The first line with either prefix decides: in "summary: 1234" the space is at 8, so the
    // number is read from 9 on.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
            return std::stod(line.substr(line.find(' ') + 1));
    return 0;
}

} // namespace

Instructions ProgramRun::InstructionsToMap(const std::string& probeLibrary, std::chrono::milliseconds timeout)
{
    Instructions counted;
    if (root_.empty())
        return counted;
    const fs::path out = root_ / "callgrind.out";
    launch_.env.push_back("LD_PRELOAD=" + probeLibrary);
    launch_.env.push_back("JT6_PROBE_EXIT_AT_MAP=1");
    std::vector<std::string> argv{"/usr/bin/valgrind", "--tool=callgrind", "--separate-threads=yes",
                                  "--callgrind-out-file=" + out.string(), launch_.path};
    argv.insert(argv.end(), launch_.args.begin(), launch_.args.end());
    // The wait comes before the files are read because callgrind writes its totals when the
    // program ends. After a timeout both counts stay 0 and the program runs on until Stop.
    if (!child_.start(argv, Environment(), (root_ / "output.log").string()) || !child_.wait(timeout))
        return counted;
    // One file per thread, "-01" the main thread's.
    for (const auto& entry : fs::directory_iterator(root_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("callgrind.out-", 0) != 0)
            continue;
        const double n = CallgrindTotal(entry.path());
        counted.allThreads += n;
        if (name == "callgrind.out-01")
            counted.mainThread = n;
    }
    return counted;
}

bool ProgramRun::Ended() { return child_.wait(std::chrono::milliseconds(0)).has_value(); }

bool ProgramRun::RunFor(std::chrono::milliseconds period)
{
    if (pidfd_ < 0)
        return false;
    // The process ending makes the pidfd readable; otherwise this is a plain wait.
    pollfd pfd{pidfd_, POLLIN, 0};
    // Zero means the full period passed. An ended program gives 1 and an interrupted poll -1, so
    // false alone does not prove the end and StartAndWaitPainted asks Ended too.
    return ::poll(&pfd, 1, int(period.count())) == 0;
}

bool ProgramRun::Stop()
{
    if (!child_.running())
        return true;
    child_.signal(SIGTERM);
    if (child_.wait(std::chrono::seconds(5)))
        return true;
    // Unlike SIGTERM, SIGKILL cannot be caught or ignored.
    child_.signal(SIGKILL);
    child_.wait(std::chrono::seconds(5));
    return false;
}

std::string ProgramRun::Log() const
{
    std::ifstream in(root_ / "output.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace jt6bench
