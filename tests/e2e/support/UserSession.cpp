#include "tests/e2e/support/UserSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace jt6test {

UserSession::UserSession(std::vector<std::string> extraEnv) : extraEnv_(std::move(extraEnv))
{
    std::string pattern = (fs::temp_directory_path() / "jt6-e2e.XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* sub : {"home", "data", "run"})
        fs::create_directory(root_ / sub);
    chmod((root_ / "run").c_str(), 0700);
}

UserSession::~UserSession() { fs::remove_all(root_); }

ChildProcess UserSession::start(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess child;
    const std::string log = (root_ / ("run-" + std::to_string(runs_++) + ".log")).string();
    EXPECT_TRUE(child.start(argv, env(), log));
    return child;
}

std::vector<std::string> UserSession::env() const
{
    std::vector<std::string> env{"HOME=" + (root_ / "home").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
                                 "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    return env;
}

std::uint32_t WaitForShownWindow(int pid)
{
    int code = 0;
    const std::string out = runCommand({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                        std::to_string(pid), "--name", "^VELKOR JT6$"},
                                       &code);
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
        ids.push_back(out.substr(at, end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return ids;
}

} // namespace jt6test
