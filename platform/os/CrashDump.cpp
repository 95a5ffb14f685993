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
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace jt6os {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t alternateStackSize = 64 * 1024;
// Dumps of this program kept in the folder, the one being written included.
constexpr int keptDumps = 3;
constexpr std::size_t mebibyte = 1 << 20;

// One entry of the getdents64 system call (the libc directory functions may allocate).
struct DirectoryEntry {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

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
    char oldest[NAME_MAX + 1] = {};
    alignas(8) char entries[32 * 1024] = {};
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

void WriteNumber(int fd, std::uint64_t value)
{
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    WriteText(fd, p);
}

// The time stamp of a dump file "<executable>_<digits>.dmp", or null when
// `name` is no such file.
const char* DumpStamp(const char* name, const char* executable)
{
    const std::size_t prefix = std::strlen(executable);
    if (std::strncmp(name, executable, prefix) != 0 || name[prefix] != '_')
        return nullptr;
    const char* stamp = name + prefix + 1;
    std::size_t digits = 0;
    while (stamp[digits] >= '0' && stamp[digits] <= '9')
        ++digits;
    if (digits < 14 || std::strcmp(stamp + digits, ".dmp") != 0)
        return nullptr;
    return stamp;
}

// Whether time stamp `a` is older than `b` (a longer year is later).
bool OlderStamp(const char* a, const char* b)
{
    const std::size_t la = std::strlen(a);
    const std::size_t lb = std::strlen(b);
    return la != lb ? la < lb : std::strcmp(a, b) < 0;
}

// Deletes the oldest dumps of this program in the folder until, with the one
// about to be written as `newName`, no more than keptDumps remain.
void RemoveOldDumps(CrashDumpState& state, int folder, const char* newName)
{
    for (;;) {
        int count = 0;
        state.oldest[0] = '\0';
        const char* oldestStamp = nullptr;
        lseek(folder, 0, SEEK_SET);
        for (;;) {
            const long n = syscall(SYS_getdents64, folder, state.entries, sizeof state.entries);
            if (n <= 0)
                break;
            for (long offset = 0; offset < n;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry*>(state.entries + offset);
                offset += entry->length;
                const char* stamp = DumpStamp(entry->name, state.executable);
                if (!stamp || std::strcmp(entry->name, newName) == 0)
                    continue;
                ++count;
                if (!oldestStamp || OlderStamp(stamp, oldestStamp)) {
                    std::strncpy(state.oldest, entry->name, sizeof state.oldest - 1);
                    oldestStamp = DumpStamp(state.oldest, state.executable);
                }
            }
        }
        if (count < keptDumps || unlinkat(folder, state.oldest, 0) != 0)
            return;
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
    const int folder = open(state.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const char* name = std::strrchr(state.path, '/') + 1;
    RemoveOldDumps(state, folder, name);

    // A dump the disk cannot hold is not begun.
    const std::uint64_t needed = state.writer.Scan();
    struct statfs space {};
    if (fstatfs(folder, &space) == 0) {
        const std::uint64_t available = static_cast<std::uint64_t>(space.f_bavail) * space.f_bsize;
        if (available < needed) {
            WriteText(STDERR_FILENO, "velkor-jt6: no crash dump: ");
            WriteText(STDERR_FILENO, state.folder);
            WriteText(STDERR_FILENO, " has ");
            WriteNumber(STDERR_FILENO, available / mebibyte);
            WriteText(STDERR_FILENO, " MiB free, the dump needs ");
            WriteNumber(STDERR_FILENO, (needed + mebibyte - 1) / mebibyte);
            WriteText(STDERR_FILENO, " MiB\n");
            close(folder);
            return false;
        }
    }

    // A size limit makes a write fail instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        close(folder);
        return false;
    }
    fchmod(fd, 0600); // a file left by an earlier crash keeps its mode otherwise
    const bool written = state.writer.Write(fd, signo, info, static_cast<const ucontext_t*>(context));
    close(fd);
    if (written) {
        WriteText(STDERR_FILENO, "velkor-jt6: crash dump written to ");
        WriteText(STDERR_FILENO, state.path);
        WriteText(STDERR_FILENO, "\n");
    } else {
        // Half a core file is of no use to anyone.
        unlinkat(folder, name, 0);
        WriteText(STDERR_FILENO, "velkor-jt6: writing the crash dump ");
        WriteText(STDERR_FILENO, state.path);
        WriteText(STDERR_FILENO, " failed; the incomplete file was removed\n");
    }
    close(folder);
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
