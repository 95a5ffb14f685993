#include "platform/os/CrashDump.h"

#include "platform/os/CrashDumpName.h"
#include "platform/os/CrashDumpWriter.h"
#include "platform/os/Folders.h"
#include "platform/os/OsLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jt6os {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t alternateStackSize = 64 * 1024;

// The crash-dump state: one per process by nature, since a signal handler can
// reach nothing else. Written once at installation; afterwards only the
// handler touches it.
struct CrashDumpState {
    std::atomic<bool> installed{false};
    std::atomic<bool> handling{false};
    char folder[PATH_MAX] = {};
    char executable[NAME_MAX + 1] = {};
    long utcOffsetSeconds = 0;
    char path[PATH_MAX] = {};
    CrashDumpWriter writer;
};

// Never destroyed: a crash while static objects are torn down at exit still
// finds the writer's buffers.
CrashDumpState& State()
{
    static CrashDumpState& state = *new CrashDumpState;
    return state;
}

void WriteText(int fd, const char* text)
{
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Creates every level of `folder` that is missing, from the root down.
void CreateFolderChain(const char* folder)
{
    char partial[PATH_MAX];
    const std::size_t length = std::strlen(folder);
    for (std::size_t i = 1; i <= length; ++i) {
        if (i == length || folder[i] == '/') {
            std::memcpy(partial, folder, i);
            partial[i] = '\0';
            mkdir(partial, 0700);
        }
    }
}

bool WriteDump(int signo, siginfo_t* info, void* context)
{
    CrashDumpState& state = State();
    if (state.folder[0] != '/')
        return false;

    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const DumpTime time = DumpTimeFromEpoch(now.tv_sec, state.utcOffsetSeconds);
    if (FormatDumpFileName(state.path, sizeof state.path, state.folder, state.executable, time) == 0)
        return false;

    CreateFolderChain(state.folder);
    const int fd = open(state.path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    fchmod(fd, 0600); // a file left by an earlier crash keeps its mode otherwise
    const bool written = state.writer.Write(fd, signo, info, static_cast<const ucontext_t*>(context));
    close(fd);
    if (written) {
        WriteText(STDERR_FILENO, "velkor-jt6: crash dump written to ");
        WriteText(STDERR_FILENO, state.path);
        WriteText(STDERR_FILENO, "\n");
    }
    return written;
}

void OnFatalSignal(int signo, siginfo_t* info, void* context)
{
    CrashDumpState& state = State();
    if (state.handling.exchange(true)) {
        // Another thread is writing the dump; the process ends when it is done.
        for (;;)
            pause();
    }
    const int savedErrno = errno;
    WriteDump(signo, info, context);
    errno = savedErrno;

    // Die of the original signal: with the default action back, the signal
    // raised here is delivered as soon as the handler returns (a fault also
    // repeats when its instruction runs again).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signo, &fallback, nullptr);
    raise(signo);
}

long CurrentUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return 0;
    return local.tm_gmtoff;
}

bool InstallAlternateStack()
{
    const long minimum = sysconf(_SC_SIGSTKSZ);
    const std::size_t size =
        std::max<std::size_t>(alternateStackSize, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, size);
        return false;
    }
    // The stack stays for the life of the process.
    return true;
}

} // namespace

bool InstallCrashHandler(std::string_view dumpFolder, std::string_view executableName)
{
    CrashDumpState& state = State();
    if (state.installed.load())
        return true;

    std::string folder(dumpFolder);
    if (folder.empty())
        folder = ProgramFolder();
    if (folder.size() >= sizeof state.folder || executableName.size() >= sizeof state.executable) {
        JT6_OS_ERROR("crash dumps disabled: dump folder or executable name too long");
        return false;
    }
    std::memcpy(state.folder, folder.c_str(), folder.size() + 1);
    std::memcpy(state.executable, executableName.data(), executableName.size());
    state.executable[executableName.size()] = '\0';
    state.utcOffsetSeconds = CurrentUtcOffset();

    if (!state.writer.Prepare(state.executable)) {
        JT6_OS_ERROR("crash dumps disabled: cannot reserve memory for the writer");
        return false;
    }
    if (!InstallAlternateStack())
        JT6_OS_ERROR("no alternate signal stack (%s): a stack overflow will not leave a dump", std::strerror(errno));

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // No second fatal signal interrupts the writer: a fault inside it kills the process.
    sigemptyset(&action.sa_mask);
    for (int signo : fatalSignals)
        sigaddset(&action.sa_mask, signo);
    for (int signo : fatalSignals) {
        if (sigaction(signo, &action, nullptr) != 0) {
            JT6_OS_ERROR("cannot install the crash handler for signal %d: %s", signo, std::strerror(errno));
            return false;
        }
    }
    if (dumpFolder.empty())
        JT6_OS_ERROR("no data folder: crash dumps go to %s", state.folder);
    state.installed.store(true);
    return true;
}

bool CrashHandlerInstalled() { return State().installed.load(); }

} // namespace jt6os
