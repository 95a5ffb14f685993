/*
 * Spawns programs and turns their wait status into one exit code. ChildProcess::start keeps the
 * pid and a pidfd, and wait polls the pidfd before it reaps the child and stores the code. That
 * stored code marks the child as ended, so signal and reset send nothing to a pid already reaped.
 * runCommand instead reads a pipe to its end and then reaps.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

extern char** environ;

namespace jt6test {

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    // Keyed by name so that a later entry replaces an earlier one: an inherited LANG=C and an
    // extra LANG=de leave only LANG=de.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        vars[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extra)
        vars[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> out;
    for (auto& [name, entry] : vars)
        out.push_back(entry);
    return out;
}

// The result points into the strings' own buffers, so `strings` must stay alive and unchanged
// until the spawn call returns. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Follows the shell's convention: exit(3) gives 3, death by SIGKILL (9) gives 137.
int decodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

ChildProcess::~ChildProcess() { reset(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), status_(other.status_)
{
    // The moved-from object must forget both, or its destructor would kill the child and close the
    // descriptor now owned here.
    other.pid_ = -1;
    other.pidfd_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        reset();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        status_ = other.status_;
        other.pid_ = -1;
        other.pidfd_ = -1;
    }
    return *this;
}

void ChildProcess::reset()
{
    // The wait reaps the killed child so that no zombie stays behind; it needs pid_ and pidfd_,
    // which are therefore cleared afterwards.
    if (running()) {
        ::kill(pid_, SIGKILL);
        wait(std::chrono::seconds(10));
    }
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pid_ = -1;
    pidfd_ = -1;
    status_.reset();
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& logFile)
{
    reset();
    std::vector<std::string> args = argv;
    std::vector<std::string> vars = mergedEnvironment(env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(vars);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!logFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Must follow the open: descriptor 2 becomes a copy of the log file that 1 now refers to.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    pid_ = pid;
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return true;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    // A child can be reaped only once, so later calls return the stored code; without a child this
    // is empty.
    if (status_ || pid_ <= 0)
        return status_;
    if (pidfd_ >= 0) {
        pollfd pfd{pidfd_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0)
            return std::nullopt;
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_)
        return std::nullopt;
    status_ = decodeStatus(status);
    return status_;
}

void ChildProcess::signal(int sig)
{
    if (running())
        ::kill(pid_, sig);
}

std::string runCommand(const std::vector<std::string>& argv, int* exitCode)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    std::vector<std::string> args = argv;
    std::vector<char*> argp = pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on descriptor 1 survives the exec, while O_CLOEXEC closes the original pipe ends in
    // the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        // End of file comes only once every write end is closed, which is why the parent has
        // closed its own first.
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (rc == 0)
        ::waitpid(pid, &status, 0);
    if (exitCode)
        *exitCode = rc == 0 ? decodeStatus(status) : 127;
    return out;
}

} // namespace jt6test
