#pragma once

#include <map>
#include <string>

// What /proc tells about a running process: its resident memory and the
// context switches of each of its threads.
namespace jt6bench {

// Resident memory of the process in KiB, split as the kernel counts it.
struct ResidentMemory {
    long totalKiB = 0; // VmRSS
    long anonKiB = 0;  // RssAnon: heap, stacks, private writes
    long fileKiB = 0;  // RssFile: mapped code and data of the executable and libraries
    long shmemKiB = 0; // RssShmem: shared memory (X and audio buffers)
};

// False when the process is gone or its status cannot be read.
bool ReadResidentMemory(int pid, ResidentMemory& out);

// Voluntary plus involuntary context switches of one thread name: every time
// a thread of that name left the processor. Threads of the same name are summed.
struct ThreadSwitches {
    long switches = 0;
    int threads = 0;
};
using SwitchesByThread = std::map<std::string, ThreadSwitches>;

// The switches of every thread of the process, by thread name (its comm).
// Empty when the process is gone.
SwitchesByThread ReadThreadSwitches(int pid);

} // namespace jt6bench
