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

    // Writes the core file into `fd` (opened for writing, empty). Async-signal-safe.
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
    unsigned char auxv_[4096] = {};
    std::size_t auxvSize_ = 0;
    char programName_[16] = {};
    char arguments_[80] = {};
    std::uint64_t pageSize_ = 4096;
};

} // namespace jt6os
