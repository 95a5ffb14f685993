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
    std::string pattern = (fs::temp_directory_path() / "jt6-bench.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    root_ = pattern;
    for (const char* sub : {"home", "data", "run"})
        fs::create_directory(root_ / sub);
    chmod((root_ / "run").c_str(), 0700);
}

ProgramRun::~ProgramRun()
{
    Stop();
    if (pidfd_ >= 0)
        ::close(pidfd_);
    if (!root_.empty()) {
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
    const std::vector<std::string> env{"HOME=" + (root_ / "home").string(),
                                       "XDG_DATA_HOME=" + (root_ / "data").string(),
                                       "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
    const auto started = std::chrono::steady_clock::now();
    if (!child_.start(argv, env, (root_ / "output.log").string()))
        return false;
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, child_.pid(), 0));
    window_ = watch.WaitForShown(child_.pid(), launch_.title, pidfd_, started + timeout);
    startToShown_ = std::chrono::steady_clock::now() - started;
    return window_ != 0;
}

bool ProgramRun::Ended() { return child_.wait(std::chrono::milliseconds(0)).has_value(); }

bool ProgramRun::RunFor(std::chrono::milliseconds period)
{
    if (pidfd_ < 0)
        return false;
    // The process ending makes the pidfd readable; otherwise this is a plain wait.
    pollfd pfd{pidfd_, POLLIN, 0};
    return ::poll(&pfd, 1, int(period.count())) == 0;
}

bool ProgramRun::Stop()
{
    if (!child_.running())
        return true;
    child_.signal(SIGTERM);
    if (child_.wait(std::chrono::seconds(5)))
        return true;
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
