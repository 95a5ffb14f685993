/*
 * Writes the running process out as an x86-64 ELF core file, using memory set aside beforehand so
 * that handling a crash needs no heap. Prepare has to succeed first: it maps one arena and reads
 * the auxiliary vector and command line. Scan then lists the memory mappings in the arena and
 * returns an upper estimate of the file size. Write uses that list once, scanning by itself if
 * none is pending, and lays down the ELF header, program headers, notes and memory contents in
 * that order.
 */
#include "platform/os/CrashDumpWriter.h"

#include <asm/prctl.h>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/procfs.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <unistd.h>

namespace jt6os {

namespace {

// Bounds the path text in the notes as well, since the paths are pieces of this same text.
constexpr std::size_t mapsCapacity = 1 << 20;
// Mappings beyond this number are left out of the dump.
constexpr std::size_t mappingCapacity = 16384;
// The fixed notes (status, process information, signal, registers, auxiliary
// vector) fit easily in this; the list of mapped files gets the rest.
constexpr std::size_t fixedNotesSize = 16384;
// Has to be a multiple of the page size, because WriteMemory retries a failed chunk in whole
// pages: 1 MiB is 256 pages of 4096 bytes.
constexpr std::size_t copyChunk = 1 << 20;

// Rounds up to a multiple of `to`, which need not be a power of two but must not be 0: Align(5, 4)
// is 8 / 4 * 4 = 8.
constexpr std::size_t Align(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

// Reads a whole file into `buffer` with plain system calls; returns the bytes read.
std::size_t ReadFile(const char* path, void* buffer, std::size_t capacity)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t total = 0;
    // One read may return only part of a /proc file, so reading goes on until end of file, an
    // error or a full buffer. Content past the capacity is dropped without notice.
    while (total < capacity) {
        const ssize_t n = read(fd, static_cast<char*>(buffer) + total, capacity - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    close(fd);
    return total;
}

// Writes at an explicit offset, so the file position plays no part, and carries on after a short
// write. When pwrite fails, errno is left as it set it; WriteMemory relies on that to recognise
// EFAULT.
bool WriteAll(int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Leaves `p` on the first character that is no lower-case hex digit: "7f-" gives 7 * 16 + 15 = 127
// and stops at the dash. Without digits the result is 0 and `p` does not move.
std::uint64_t ParseHex(const char*& p, const char* end)
{
    std::uint64_t value = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<std::uint64_t>(c - 'a' + 10);
        else
            break;
    }
    return value;
}

// Passes what is left of the current field and the spaces after it. When ParseHex has just
// consumed the field, only the spaces remain to be skipped.
void SkipField(const char*& p, const char* end)
{
    while (p < end && *p != ' ')
        ++p;
    while (p < end && *p == ' ')
        ++p;
}

// Appends one note (name "CORE") to a buffer, 4-byte aligned as the kernel writes them.
class NoteBuilder {
public:
    NoteBuilder(unsigned char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    // Reserves a note of `size` bytes and returns its description, or nullptr when it does not fit.
    unsigned char* Begin(std::uint32_t type, std::size_t size)
    {
        static constexpr char name[] = "CORE";
        // The name takes 5 bytes with its NUL, padded to 8. A 5-byte description therefore needs
        // 12 + 8 + 8 = 28 bytes, while the header records the unpadded sizes 5 and 5.
        const std::size_t total = sizeof(Elf64_Nhdr) + Align(sizeof name, 4) + Align(size, 4);
        if (length_ + total > capacity_)
            return nullptr;
        unsigned char* p = buffer_ + length_;
        // Clears the padding too, so no bytes of earlier notes in this buffer reach the file.
        std::memset(p, 0, total);
        Elf64_Nhdr header{sizeof name, static_cast<Elf64_Word>(size), type};
        std::memcpy(p, &header, sizeof header);
        std::memcpy(p + sizeof header, name, sizeof name);
        length_ += total;
        return p + sizeof header + Align(sizeof name, 4);
    }

    void Add(std::uint32_t type, const void* data, std::size_t size)
    {
        // A note that does not fit is left out whole; the length stays as it was and the notes
        // before it remain valid.
        if (unsigned char* desc = Begin(type, size))
            std::memcpy(desc, data, size);
    }

    std::size_t Length() const { return length_; }

private:
    unsigned char* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

// Takes the registers from the signal context, so they show the thread where the signal struck and
// not inside the handler. Fields not set here keep the caller's zeros.
void CopyRegisters(const ucontext_t* context, user_regs_struct& r)
{
    const greg_t* g = context->uc_mcontext.gregs;
    r.r15 = static_cast<unsigned long long>(g[REG_R15]);
    r.r14 = static_cast<unsigned long long>(g[REG_R14]);
    r.r13 = static_cast<unsigned long long>(g[REG_R13]);
    r.r12 = static_cast<unsigned long long>(g[REG_R12]);
    r.rbp = static_cast<unsigned long long>(g[REG_RBP]);
    r.rbx = static_cast<unsigned long long>(g[REG_RBX]);
    r.r11 = static_cast<unsigned long long>(g[REG_R11]);
    r.r10 = static_cast<unsigned long long>(g[REG_R10]);
    r.r9 = static_cast<unsigned long long>(g[REG_R9]);
    r.r8 = static_cast<unsigned long long>(g[REG_R8]);
    r.rax = static_cast<unsigned long long>(g[REG_RAX]);
    r.rcx = static_cast<unsigned long long>(g[REG_RCX]);
    r.rdx = static_cast<unsigned long long>(g[REG_RDX]);
    r.rsi = static_cast<unsigned long long>(g[REG_RSI]);
    r.rdi = static_cast<unsigned long long>(g[REG_RDI]);
    // All ones is -1, which tells a debugger that no system call was interrupted.
    r.orig_rax = ~0ull;
    r.rip = static_cast<unsigned long long>(g[REG_RIP]);
    r.eflags = static_cast<unsigned long long>(g[REG_EFL]);
    r.rsp = static_cast<unsigned long long>(g[REG_RSP]);
    // cs, gs, fs and ss are packed as four 16-bit fields, ss last.
    const auto segments = static_cast<unsigned long long>(g[REG_CSGSFS]);
    // For example 0x002b000000000033 gives cs 0x33, gs 0, fs 0 and ss 0x2b.
    r.cs = segments & 0xffff;
    r.gs = (segments >> 16) & 0xffff;
    r.fs = (segments >> 32) & 0xffff;
    r.ss = (segments >> 48) & 0xffff;
    if (r.ss == 0)
        r.ss = 0x2b; // the user data selector of x86-64 Linux
    // The signal context does not hold the segment bases, and a debugger needs the fs base to find
    // thread-local variables. A base that cannot be read stays 0.
    unsigned long base = 0;
    // The handler runs on the crashing thread, so these are its bases.
    if (syscall(SYS_arch_prctl, ARCH_GET_FS, &base) == 0)
        r.fs_base = base;
    if (syscall(SYS_arch_prctl, ARCH_GET_GS, &base) == 0)
        r.gs_base = base;
}

} // namespace

// Cuts the text into strings in place, and each path points into it, so `text` has to outlive the
// entries in `out` and must not be refilled while they are in use. Malformed lines are skipped.
std::size_t ParseMemoryMaps(char* text, std::size_t length, MemoryMapping* out, std::size_t capacity)
{
    std::size_t count = 0;
    char* line = text;
    char* const textEnd = text + length;
    while (line < textEnd && count < capacity) {
        char* lineEnd = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(textEnd - line)));
        if (!lineEnd) {
            // The last line is kept only when complete: a cut one may have lost its path.
            break;
        }
        *lineEnd = '\0';

        // start-end perms offset dev inode [path]
        const char* p = line;
        // "7f00-8000 r-xp 00001000 08:01 42 /lib/a.so" becomes start 0x7f00, end 0x8000, readable
        // and executable, file offset 0x1000 and path "/lib/a.so".
        MemoryMapping m{};
        m.start = ParseHex(p, lineEnd);
        const bool haveDash = p < lineEnd && *p == '-';
        if (haveDash)
            ++p;
        m.end = ParseHex(p, lineEnd);
        // The length check keeps the space and the four permission letters within the line before
        // they are read. Empty or reversed ranges are refused, so end - start is always positive
        // later on.
        const bool wellFormed = haveDash && m.end > m.start && p + 5 < lineEnd && p[0] == ' ';
        if (wellFormed) {
            ++p;
            m.readable = p[0] == 'r';
            m.writable = p[1] == 'w';
            m.executable = p[2] == 'x';
            SkipField(p, lineEnd);
            m.fileOffset = ParseHex(p, lineEnd);
            SkipField(p, lineEnd); // offset
            SkipField(p, lineEnd); // dev
            SkipField(p, lineEnd); // inode
            // For a mapping without a path this is the NUL written over the newline, so path is an
            // empty string and never null.
            m.path = p;            // the rest of the line, spaces included
            out[count++] = m;
        }
        line = lineEnd + 1;
    }
    return count;
}

// Scan's size estimate and both loops in Write rely on this one test; if they chose differently,
// headers and memory contents would no longer match.
bool IsDumpedMapping(const MemoryMapping& mapping)
{
    if (!mapping.readable)
        return false;
    // Kernel-provided pages whose reads fault or that live outside user space.
    return std::strncmp(mapping.path, "[vvar", 5) != 0 && std::strcmp(mapping.path, "[vsyscall]") != 0;
}

CrashDumpWriter::~CrashDumpWriter()
{
    // The maps text, the mapping list and the notes are slices of this one mapping and go with it.
    if (arena_)
        munmap(arena_, arenaSize_);
}

bool CrashDumpWriter::Prepare(const char* programName)
{
    // A repeated call keeps the first arena and program name.
    if (arena_)
        return true;
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
        pageSize_ = static_cast<std::uint64_t>(page);

    // The list of mapped files holds three numbers per mapping and each path once.
    notesCapacity_ = fixedNotesSize + 16 + mappingCapacity * 3 * sizeof(std::uint64_t) + mapsCapacity;
    const std::size_t mappingsBytes = mappingCapacity * sizeof(MemoryMapping);
    // Each slice starts on a 64-byte boundary: the text's 1048577 bytes are rounded up to 1048640.
    arenaSize_ = Align(mapsCapacity + 1, 64) + Align(mappingsBytes, 64) + notesCapacity_;
    // Anonymous pages get memory only when first touched, so the arena costs mostly address space
    // until a dump is made.
    void* arena = mmap(nullptr, arenaSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // With arena_ still null, Scan returns 0 and Write returns false.
    if (arena == MAP_FAILED)
        return false;
    arena_ = static_cast<unsigned char*>(arena);
    mapsText_ = reinterpret_cast<char*>(arena_);
    mappings_ = reinterpret_cast<MemoryMapping*>(arena_ + Align(mapsCapacity + 1, 64));
    notes_ = arena_ + Align(mapsCapacity + 1, 64) + Align(mappingsBytes, 64);

    auxvSize_ = ReadFile("/proc/self/auxv", auxv_, sizeof auxv_);
    std::strncpy(programName_, programName, sizeof programName_ - 1);
    const std::size_t n = ReadFile("/proc/self/cmdline", arguments_, sizeof arguments_ - 1);
    // The arguments arrive separated by NULs. The loop stops before the last byte, so "app\0-x\0"
    // becomes "app -x" with its final NUL kept.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (arguments_[i] == '\0')
            arguments_[i] = ' ';
    }
    return true;
}

// Describes a single thread, the one running the handler. Its status note comes first because core
// readers attach the register notes that follow to the latest status note.
std::size_t CrashDumpWriter::BuildNotes(int signo, const siginfo_t* info, const ucontext_t* context)
{
    NoteBuilder notes(notes_, notesCapacity_);
    const pid_t pid = getpid();

    elf_prstatus status{};
    status.pr_info.si_signo = signo;
    status.pr_info.si_code = info ? info->si_code : 0;
    status.pr_info.si_errno = info ? info->si_errno : 0;
    status.pr_cursig = static_cast<short>(signo);
    // This is the thread's id, while the process note below carries the process id.
    status.pr_pid = static_cast<pid_t>(syscall(SYS_gettid));
    status.pr_ppid = getppid();
    status.pr_pgrp = getpgrp();
    status.pr_sid = getsid(0);
    user_regs_struct registers{};
    if (context)
        CopyRegisters(context, registers);
    // pr_reg is declared as a plain array of the same layout, so the structure is copied as bytes
    // once the sizes are known to agree.
    static_assert(sizeof status.pr_reg == sizeof registers);
    std::memcpy(&status.pr_reg, &registers, sizeof registers);
    // Uses the same condition as the floating-point note at the end, so the flag and the note
    // agree.
    status.pr_fpvalid = context && context->uc_mcontext.fpregs ? 1 : 0;
    notes.Add(NT_PRSTATUS, &status, sizeof status);

    elf_prpsinfo process{};
    process.pr_state = 0;
    process.pr_sname = 'R';
    process.pr_uid = getuid();
    process.pr_gid = getgid();
    process.pr_pid = pid;
    process.pr_ppid = getppid();
    process.pr_pgrp = getpgrp();
    process.pr_sid = getsid(0);
    std::memcpy(process.pr_fname, programName_, sizeof process.pr_fname);
    std::memcpy(process.pr_psargs, arguments_, sizeof process.pr_psargs);
    notes.Add(NT_PRPSINFO, &process, sizeof process);

    if (info)
        notes.Add(NT_SIGINFO, info, sizeof *info);
    if (auxvSize_ > 0)
        notes.Add(NT_AUXV, auxv_, auxvSize_);

    // Mapped files: count, page size, (start, end, offset in pages) each, then the paths.
    std::size_t fileCount = 0;
    // A first pass measures the table, because the paths start only after all the numbers.
    // Anonymous mappings and names such as "[heap]" do not begin with a slash and are not counted.
    std::size_t pathBytes = 0;
    for (std::size_t i = 0; i < mappingCount_; ++i) {
        if (mappings_[i].path[0] == '/') {
            ++fileCount;
            pathBytes += std::strlen(mappings_[i].path) + 1;
        }
    }
    if (fileCount > 0) {
        // Two mappings of "/a" and "/b" need (2 + 6) * 8 + 6 = 70 bytes, with the paths starting
        // at byte 64.
        const std::size_t size = (2 + 3 * fileCount) * sizeof(std::uint64_t) + pathBytes;
        if (unsigned char* desc = notes.Begin(NT_FILE, size)) {
            auto* numbers = reinterpret_cast<std::uint64_t*>(desc);
            numbers[0] = fileCount;
            numbers[1] = pageSize_;
            std::size_t slot = 2;
            char* paths = reinterpret_cast<char*>(desc) + (2 + 3 * fileCount) * sizeof(std::uint64_t);
            for (std::size_t i = 0; i < mappingCount_; ++i) {
                const MemoryMapping& m = mappings_[i];
                // Has to match the test of the counting pass, or the numbers would run into the
                // paths.
                if (m.path[0] != '/')
                    continue;
                numbers[slot++] = m.start;
                numbers[slot++] = m.end;
                // The note gives offsets in pages: 0x3000 with 4096-byte pages is stored as 3.
                numbers[slot++] = m.fileOffset / pageSize_;
                const std::size_t length = std::strlen(m.path) + 1;
                std::memcpy(paths, m.path, length);
                paths += length;
            }
        }
    }

    if (context && context->uc_mcontext.fpregs) {
        static_assert(sizeof(user_fpregs_struct) == sizeof(*context->uc_mcontext.fpregs));
        notes.Add(NT_FPREGSET, context->uc_mcontext.fpregs, sizeof(user_fpregs_struct));
    }
    return notes.Length();
}

bool CrashDumpWriter::WriteMemory(int fd, std::uint64_t fileOffset, std::uint64_t address, std::uint64_t size)
{
    // The kernel copies from our memory itself: a page that cannot be read
    // makes pwrite fail with EFAULT instead of raising a signal. Such pages
    // are left as a hole of zeros.
    for (std::uint64_t done = 0; done < size; done += copyChunk) {
        // The last chunk is the remainder: 2.5 MiB is copied as 1, 1 and 0.5 MiB.
        const std::uint64_t chunk = size - done < copyChunk ? size - done : copyChunk;
        if (WriteAll(fd, reinterpret_cast<const void*>(address + done), chunk, fileOffset + done))
            continue;
        // Part of the chunk may already be written; starting over from its first page just puts
        // the same range at the same offsets. An error other than EFAULT, such as a full disk,
        // ends the dump.
        for (std::uint64_t page = 0; page < chunk; page += pageSize_) {
            if (!WriteAll(fd, reinterpret_cast<const void*>(address + done + page), pageSize_, fileOffset + done + page)
                && errno != EFAULT)
                return false;
        }
    }
    return true;
}

std::uint64_t CrashDumpWriter::Scan()
{
    if (!arena_)
        return 0;
    // Read anew for each dump, since mappings come and go while the process runs.
    const std::size_t mapsLength = ReadFile("/proc/self/maps", mapsText_, mapsCapacity);
    mappingCount_ = ParseMemoryMaps(mapsText_, mapsLength, mappings_, mappingCapacity);
    scanned_ = true;
    // Counts a program header for every mapping and the full notes capacity, so the estimate
    // covers the headers and notes whatever their final size.
    std::uint64_t size =
        Align(sizeof(Elf64_Ehdr) + (mappingCount_ + 1) * sizeof(Elf64_Phdr) + notesCapacity_, pageSize_);
    for (std::size_t i = 0; i < mappingCount_; ++i) {
        if (IsDumpedMapping(mappings_[i]))
            size += mappings_[i].end - mappings_[i].start;
    }
    return size;
}

bool CrashDumpWriter::Write(int fd, int signo, const siginfo_t* info, const ucontext_t* context)
{
    if (!arena_)
        return false;
    // Reuses the list the caller's size check was based on. Clearing the flag afterwards makes a
    // later Write scan again instead of using stale mappings.
    if (!scanned_)
        Scan();
    scanned_ = false;

    std::size_t loadCount = 0;
    for (std::size_t i = 0; i < mappingCount_; ++i)
        loadCount += IsDumpedMapping(mappings_[i]) ? 1 : 0;
    // PN_XNUM (0xffff) in e_phnum is an escape value and not a count, so at most 0xfffe headers
    // are announced, the note header included.
    if (loadCount + 1 >= PN_XNUM)
        loadCount = PN_XNUM - 2;

    // Built before anything is written, because the size of the notes decides where the memory
    // contents begin.
    const std::size_t notesSize = BuildNotes(signo, info, context);
    const std::size_t headersSize = sizeof(Elf64_Ehdr) + (loadCount + 1) * sizeof(Elf64_Phdr);
    const std::uint64_t notesOffset = headersSize;
    // Two segments give 64 + 3 * 56 = 232 bytes of headers; with 4000 bytes of notes the contents
    // start at 4232 rounded up to 8192 for 4096-byte pages. This keeps file offsets page-aligned
    // like the addresses.
    std::uint64_t dataOffset = Align(notesOffset + notesSize, pageSize_);

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_ident[EI_OSABI] = ELFOSABI_NONE;
    header.e_type = ET_CORE;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_phoff = sizeof(Elf64_Ehdr);
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = static_cast<Elf64_Half>(loadCount + 1);
    if (!WriteAll(fd, &header, sizeof header, 0))
        return false;

    Elf64_Phdr note{};
    note.p_type = PT_NOTE;
    note.p_offset = notesOffset;
    note.p_filesz = notesSize;
    note.p_align = 4;
    std::uint64_t headerOffset = sizeof(Elf64_Ehdr);
    if (!WriteAll(fd, &note, sizeof note, headerOffset))
        return false;
    headerOffset += sizeof note;

    // The program headers first, so the memory copies below cannot shift them.
    std::uint64_t segmentOffset = dataOffset;
    std::size_t written = 0;
    for (std::size_t i = 0; i < mappingCount_ && written < loadCount; ++i) {
        const MemoryMapping& m = mappings_[i];
        if (!IsDumpedMapping(m))
            continue;
        Elf64_Phdr load{};
        load.p_type = PT_LOAD;
        load.p_flags = (m.readable ? PF_R : 0) | (m.writable ? PF_W : 0) | (m.executable ? PF_X : 0);
        load.p_offset = segmentOffset;
        load.p_vaddr = m.start;
        // The whole range counts as present in the file, unreadable pages included, so each
        // following offset can be computed before any memory is copied.
        load.p_filesz = m.end - m.start;
        load.p_memsz = m.end - m.start;
        load.p_align = pageSize_;
        if (!WriteAll(fd, &load, sizeof load, headerOffset))
            return false;
        headerOffset += sizeof load;
        segmentOffset += load.p_filesz;
        ++written;
    }

    if (!WriteAll(fd, notes_, notesSize, notesOffset))
        return false;

    written = 0;
    // Goes through the mappings with the same order, filter and limit as the header loop, so
    // dataOffset meets each p_offset announced there.
    for (std::size_t i = 0; i < mappingCount_ && written < loadCount; ++i) {
        const MemoryMapping& m = mappings_[i];
        if (!IsDumpedMapping(m))
            continue;
        if (!WriteMemory(fd, dataOffset, m.start, m.end - m.start))
            return false;
        dataOffset += m.end - m.start;
        ++written;
    }
    // Unreadable pages at the very end still count towards the file's length.
    return ftruncate(fd, static_cast<off_t>(dataOffset)) == 0;
}

} // namespace jt6os
