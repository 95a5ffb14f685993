/*
 * Gives a program under test a throwaway home and finds its windows from outside. A session makes
 * a temporary folder tree, and both ways of starting a program pass it the same variables pointing
 * into that tree. The free functions then locate windows by process id through xdotool, or wait on
 * a folder through inotify until a condition of the caller's holds.
 */
#include "tests/e2e/support/UserSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace jt6test {

UserSession::UserSession(std::vector<std::string> extraEnv) : extraEnv_(std::move(extraEnv))
{
    std::string pattern = (fs::temp_directory_path() / "jt6-e2e.XXXXXX").string();
    // mkdtemp makes the folder and writes the unique name over the X's in place, so it needs a
    // writable string.
    root_ = mkdtemp(pattern.data());
    for (const char* sub : {"home", "data", "run"})
        fs::create_directory(root_ / sub);
    // The XDG rules require a runtime folder that only its owner can access.
    chmod((root_ / "run").c_str(), 0700);
}

UserSession::~UserSession() { fs::remove_all(root_); }

ChildProcess UserSession::start(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess child;
    // Numbered per session, so a second start writes run-1.log and leaves run-0.log intact.
    const std::string log = (root_ / ("run-" + std::to_string(runs_++) + ".log")).string();
    EXPECT_TRUE(child.start(argv, env(), log));
    return child;
}

int UserSession::run(const std::string& program, const std::vector<std::string>& args, std::string* output) const
{
    std::vector<std::string> argv{"env"};
    const std::vector<std::string> vars = env();
    argv.insert(argv.end(), vars.begin(), vars.end());
    // The program becomes $0 and its arguments $@, so none of them needs shell quoting. The shell
    // is there to merge standard error into the output; exec replaces it, so the exit code is the
    // program's own.
    argv.insert(argv.end(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", program});
    argv.insert(argv.end(), args.begin(), args.end());
    int code = -1;
    const std::string out = runCommand(argv, &code);
    if (output)
        *output = out;
    return code;
}

std::vector<std::string> UserSession::env() const
{
    std::vector<std::string> env{"HOME=" + (root_ / "home").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
                                 "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
    // Added last, so in run(), where env applies assignments in order, an extra variable overrides
    // a session one of the same name.
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    return env;
}

std::uint32_t WaitForShownWindow(int pid)
{
    int code = 0;
    const std::string out = runCommand({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                        std::to_string(pid), "--name", "^VELKOR JT6$"},
                                       &code);
    // A time-out makes the exit code nonzero, which gives 0. When several ids are printed, stoul
    // stops at the first line's end and so takes the first.
    return code == 0 ? std::uint32_t(std::stoul(out)) : 0;
}

std::vector<std::uint32_t> VisibleWindowsOf(int pid)
{
    std::vector<std::uint32_t> ids;
    std::istringstream out(
        runCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""}));
    for (std::uint32_t id; out >> id;)
        ids.push_back(id);
    return ids;
}

std::uint32_t WaitForWindowAt(int pid, int x, int y)
{
    const std::string corner = "Position: " + std::to_string(x) + "," + std::to_string(y);
    // A hundred rounds with a pause of 0.05 s: at least 5 s before giving up, plus the time the
    // commands take.
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::uint32_t id : VisibleWindowsOf(pid))
            if (runCommand({"xdotool", "getwindowgeometry", std::to_string(id)}).find(corner) != std::string::npos)
                return id;
        runCommand({"sleep", "0.05"});
    }
    return 0;
}

std::vector<std::string> WindowsOf(int pid)
{
    std::vector<std::string> ids;
    const std::string out = runCommand({"xdotool", "search", "--pid", std::to_string(pid), "--name", "^VELKOR JT6$"});
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        // For "12\n34\n" the ends are found at 2 and 5, giving "12" and "34". Without a final
        // newline, end is npos and substr takes the rest.
        ids.push_back(out.substr(at, end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return ids;
}

bool WaitForFolder(const fs::path& folder, const std::function<bool()>& holds, std::chrono::milliseconds timeout)
{
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return holds();
    // The watch is set before the first check, so a change that falls between the check and poll()
    // is already queued and wakes it.
    inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool held = holds();
    while (!held) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&pfd, 1, int(left.count())) <= 0)
            break;
        char events[4096];
        // Empties the queue, so a burst of changes costs one check. The loop ends because the
        // descriptor is non-blocking: read fails once nothing is left.
        while (read(fd, events, sizeof events) > 0) {}
        held = holds();
    }
    close(fd);
    // One last check covers a change that came just as the time ran out.
    return held || holds();
}

} // namespace jt6test
