// A program that installs the crash handler and then fails on purpose.
//   crash_probe <dump folder or ""> segv|abort|overflow|thread

#include "platform/os/CrashDump.h"
#include "platform/os/Folders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int* volatile nowhere = nullptr;
volatile bool stopRecursing = false;

[[gnu::noinline]] void CrashProbeDereferenceNull() { *nowhere = 42; }

[[gnu::noinline]] void CrashProbeAbort() { std::abort(); }

[[gnu::noinline]] int CrashProbeRecurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (stopRecursing)
        return 0;
    return CrashProbeRecurse(depth + 1) + frame[0];
}

// Fails on a thread of its own while the main thread waits for it.
[[gnu::noinline]] void CrashProbeWorker() { *nowhere = 7; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <dump folder> segv|abort|overflow|thread\n", argv[0]);
        return 2;
    }
    if (!jt6os::InstallCrashHandler(argv[1], jt6os::ExecutableName()))
        return 3;
    // A second installation changes nothing: dumps still go where the first said.
    // Its result is not what the probe checks; where the dump goes is.
    (void)jt6os::InstallCrashHandler("/proc/not-a-dump-folder", "other-name");
    const char* mode = argv[2];
    if (std::strcmp(mode, "segv") == 0)
        CrashProbeDereferenceNull();
    else if (std::strcmp(mode, "abort") == 0)
        CrashProbeAbort();
    else if (std::strcmp(mode, "overflow") == 0)
        return CrashProbeRecurse(0);
    else if (std::strcmp(mode, "thread") == 0)
        std::thread(CrashProbeWorker).join();
    return 4;
}
