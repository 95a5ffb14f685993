#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ucontext.h>

// Writes an ELF core file of the running process from inside a fatal-signal
// handler: the crashing thread's registers from the signal context, process
// information, the auxiliary vector, the mapped files and the contents of
// every readable mapping, so that `gdb <executable> <file>` shows where the
// process failed. x86-64 only.
//
// Prepare() allocates everything the writer needs; Write() then only uses
// async-signal-safe system calls and that preallocated memory.

namespace jt6os {

// One line of /proc/self/maps.
struct MemoryMapping {
    std::uint64_t start;
    std::uint64_t end;
    std::uint64_t fileOffset;
    bool readable;
    bool writable;
    bool executable;
    const char* path; // NUL-terminated, inside the parsed text; "" when anonymous
};

// Parses /proc/self/maps text in place (line ends become NULs, so the paths
// stay inside `text`). Returns the number of mappings stored, at most
// `capacity`; malformed lines are skipped.
std::size_t ParseMemoryMaps(char* text, std::size_t length, MemoryMapping* out, std::size_t capacity);

// Whether the contents of this mapping go into the core file: readable, and
// not one of the kernel's special pages that cannot be read back.
bool IsDumpedMapping(const MemoryMapping& mapping);

class CrashDumpWriter {
public:
    CrashDumpWriter() = default;
    ~CrashDumpWriter();
    CrashDumpWriter(const CrashDumpWriter&) = delete;
    CrashDumpWriter& operator=(const CrashDumpWriter&) = delete;

    // Allocates the buffers and reads what does not change while the process
    // runs (auxiliary vector, command line). `programName` names the process
    // in the core file. Not async-signal-safe; false when memory is short.
    [[nodiscard]] bool Prepare(const char* programName);

    // Reads the process's mappings as they are now and returns the size of
    // the core file that Write() will make of them (an upper bound: the
    // notes are counted at their largest). 0 when not prepared. Async-signal-safe.
    std::uint64_t Scan();

    // Writes the core file of the mappings found by the last Scan() (scanning
    // first when there was none) into `fd` (opened for writing, empty). False
    // when a write failed, for instance on a full disk; the file is then
    // incomplete. Async-signal-safe.
    [[nodiscard]] bool Write(int fd, int signo, const siginfo_t* info, const ucontext_t* context);

private:
    std::size_t BuildNotes(int signo, const siginfo_t* info, const ucontext_t* context);
    [[nodiscard]] bool WriteMemory(int fd, std::uint64_t fileOffset, std::uint64_t address, std::uint64_t size);

    unsigned char* arena_ = nullptr;
    std::size_t arenaSize_ = 0;
    char* mapsText_ = nullptr;
    MemoryMapping* mappings_ = nullptr;
    unsigned char* notes_ = nullptr;
    std::size_t notesCapacity_ = 0;
    std::size_t mappingCount_ = 0;
    bool scanned_ = false;
    unsigned char auxv_[4096] = {};
    std::size_t auxvSize_ = 0;
    char programName_[16] = {};
    char arguments_[80] = {};
    std::uint64_t pageSize_ = 4096;
};

} // namespace jt6os
