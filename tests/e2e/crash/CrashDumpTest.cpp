// Crashes a real process that installed the crash handler and opens the dump with gdb.

#include "platform/os/CrashDumpName.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string that it can
        // also return a pointer into.
        std::string pattern = (fs::temp_directory_path() / "jt6-crash.XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

struct Outcome {
    // The signal that killed the process, or the negated exit status if it exited by itself: -3
    // when the probe could not install its handler, -127 when it could not be started. A positive
    // expected signal therefore never matches a plain exit.
    int termSignal = 0;
    std::string standardError;
};

// Runs the probe with its standard error in a file and no kernel core file;
// `fileSizeLimit` (bytes), when given, caps every file it writes.
Outcome RunProbe(const fs::path& probe, const std::string& folder, const char* mode, const fs::path& errFile,
                 rlim_t fileSizeLimit = RLIM_INFINITY)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit fileSize{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        dup2(err, STDERR_FILENO);
        execl(probe.c_str(), probe.c_str(), folder.c_str(), mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    std::ifstream in(errFile);
    outcome.standardError.assign(std::istreambuf_iterator<char>(in), {});
    return outcome;
}

std::string Backtrace(const fs::path& executable, const fs::path& dump)
{
    const std::string command = "gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'bt 8' '" + executable.string()
                                + "' '" + dump.string() + "' 2>&1";
    std::string output;
    FILE* gdb = popen(command.c_str(), "r");
    if (!gdb)
        return output;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), gdb))
        output.append(buffer.data(), n);
    pclose(gdb);
    return output;
}

// The dump names of every second from `from` to `to` in local time.
std::set<std::string> NamesBetween(std::time_t from, std::time_t to, const fs::path& folder)
{
    std::set<std::string> names;
    for (std::time_t t = from; t <= to; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[4096];
        if (jt6os::FormatDumpFileName(name, sizeof name, folder.string(), "crash_probe",
                                      jt6os::DumpTimeFromEpoch(t, local.tm_gmtoff))
            == 0) {
            ADD_FAILURE() << "no dump name fits for " << folder;
            continue;
        }
        names.insert(name);
    }
    return names;
}

std::vector<fs::path> DumpsIn(const fs::path& folder)
{
    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Passes over other files in the folder, such as the captured error output and the copied
        // probe.
        if (entry.path().extension() == ".dmp")
            dumps.push_back(entry.path());
    }
    return dumps;
}

// One way to crash: the mode argument for the probe, the signal it must die of, and the function
// name that must appear in gdb's backtrace.
struct CrashCase {
    const char* mode;
    int signal;
    const char* function;
};

class CrashDump : public testing::TestWithParam<CrashCase> {};

} // namespace

TEST_P(CrashDump, LeavesAPrivateCoreFileThatGdbOpensAtTheCrashingFunction)
{
    const CrashCase& c = GetParam();
    TempFolder temp;
    // A chain of folders that does not exist yet.
    const fs::path folder = temp.path / "data" / "VelkorJt6" / "dumps";

    // The dump's name depends on the second of the crash, which the test cannot know. Taking the
    // time on both sides of the run bounds it, and the name must match one of the seconds between.
    const std::time_t before = std::time(nullptr);
    const Outcome outcome = RunProbe(JT6_CRASH_PROBE, folder.string(), c.mode, temp.path / "stderr");
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(outcome.termSignal, c.signal) << "the process dies of the original signal";
    ASSERT_TRUE(fs::is_directory(folder)) << outcome.standardError;
    const std::vector<fs::path> dumps = DumpsIn(folder);
    // Stops the test here unless there is exactly one dump, since front() below needs one.
    ASSERT_EQ(dumps.size(), 1u) << outcome.standardError;
    const fs::path dump = dumps.front();
    EXPECT_TRUE(NamesBetween(before, after, folder).count(dump.string())) << dump;
    EXPECT_NE(outcome.standardError.find(dump.string()), std::string::npos) << outcome.standardError;

    struct stat st {};
    ASSERT_EQ(stat(dump.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string bt = Backtrace(JT6_CRASH_PROBE, dump);
    // sigabbrev_np gives the name without its prefix, such as "SEGV", so "SIG" is added to match
    // gdb's "SIGSEGV".
    EXPECT_NE(bt.find(std::string("terminated with signal SIG") + sigabbrev_np(c.signal)), std::string::npos) << bt;
    EXPECT_NE(bt.find(c.function), std::string::npos) << bt;
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashDump,
                         testing::Values(CrashCase{"segv", SIGSEGV, "CrashProbeDereferenceNull"},
                                         CrashCase{"abort", SIGABRT, "CrashProbeAbort"},
                                         CrashCase{"overflow", SIGSEGV, "CrashProbeRecurse"},
                                         CrashCase{"thread", SIGSEGV, "CrashProbeWorker"}),
                         [](const auto& info) { return std::string(info.param.mode); });

// With no data folder the dump goes next to the executable, and a dump of the
// same second replaces an earlier file of that name, mode included.
TEST(CrashDumpFallback, WritesIntoTheProgramFolderAndReplacesAFileOfTheSameSecond)
{
    TempFolder temp;
    const fs::path probe = temp.path / "crash_probe";
    fs::copy_file(JT6_CRASH_PROBE, probe);

    const std::time_t now = std::time(nullptr);
    const std::set<std::string> names = NamesBetween(now, now + 30, temp.path);
    for (const std::string& name : names) {
        std::ofstream(name) << "an older dump";
        chmod(name.c_str(), 0644);
    }

    const Outcome outcome = RunProbe(probe, "", "segv", temp.path / "stderr");
    EXPECT_EQ(outcome.termSignal, SIGSEGV);

    int replaced = 0;
    for (const fs::path& dump : DumpsIn(temp.path)) {
        ASSERT_TRUE(names.count(dump.string())) << "unexpected file " << dump;
        std::ifstream in(dump, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        if (std::string(magic, 4)
            != "\x7f"
               "ELF")
            continue;
        ++replaced;
        struct stat st {};
        ASSERT_EQ(stat(dump.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(outcome.standardError.find(dump.string()), std::string::npos) << outcome.standardError;
        EXPECT_NE(Backtrace(probe, dump).find("CrashProbeDereferenceNull"), std::string::npos);
    }
    EXPECT_EQ(replaced, 1);
}

// A symbolic link planted at the dump's name is not followed: the file it
// points to stays as it was, and the process still dies of its signal.
TEST(CrashDumpSafety, DoesNotFollowASymbolicLinkAtTheDumpName)
{
    TempFolder temp;
    const fs::path victim = temp.path / "victim";
    std::ofstream(victim) << "precious";
    const std::time_t now = std::time(nullptr);
    // A link waits at the name of every second from now to 30 seconds on, so the crash meets one
    // whenever it falls in that range.
    for (const std::string& name : NamesBetween(now, now + 30, temp.path))
        fs::create_symlink(victim, name);

    const Outcome outcome = RunProbe(JT6_CRASH_PROBE, temp.path.string(), "segv", temp.path / "stderr");
    EXPECT_EQ(outcome.termSignal, SIGSEGV);
    std::ifstream in(victim);
    // Writing through a link would have changed this text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// Only the newest three dumps of the program stay: the two newest earlier ones
// and the new one. Other files in the folder are not touched.
TEST(CrashDumpRetention, KeepsTheNewestThreeDumps)
{
    TempFolder temp;
    const char* older[] = {"crash_probe_20190724153012.dmp", "crash_probe_20200101000000.dmp",
                           "crash_probe_20181231235959.dmp", "crash_probe_20240229120000.dmp",
                           "crash_probe_20230615080910.dmp"};
    const char* unrelated[] = {"other_20100101000000.dmp", "crash_probe_notes.dmp", "crash_probe_2010.txt"};
    for (const char* name : older)
        std::ofstream(temp.path / name) << "an older dump";
    for (const char* name : unrelated)
        std::ofstream(temp.path / name) << "something else";

    const Outcome outcome = RunProbe(JT6_CRASH_PROBE, temp.path.string(), "segv", temp.path / "stderr");
    EXPECT_EQ(outcome.termSignal, SIGSEGV);

    std::set<std::string> left;
    for (const fs::path& dump : DumpsIn(temp.path))
        left.insert(dump.filename().string());
    std::set<std::string> expected{"crash_probe_20230615080910.dmp", "crash_probe_20240229120000.dmp",
                                   "other_20100101000000.dmp", "crash_probe_notes.dmp"};
    std::string fresh;
    for (const std::string& name : left) {
        if (!expected.count(name))
            fresh = name;
    }
    EXPECT_NE(outcome.standardError.find(fresh), std::string::npos) << outcome.standardError;
    expected.insert(fresh);
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(fs::exists(temp.path / "crash_probe_2010.txt"));
}

// A disk that cannot hold the dump gets no file at all, and standard error
// says why. A real small file system (tmpfs) where this test may mount one;
// the file-size limit below covers a failing writer everywhere.
TEST(CrashDumpSpace, WritesNothingWhenTheDiskCannotHoldTheDump)
{
    TempFolder temp;
    const fs::path small = temp.path / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "); the file-size limit test covers a failing writer";
    struct Unmount {
        const fs::path& path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};

    const Outcome outcome = RunProbe(JT6_CRASH_PROBE, small.string(), "segv", temp.path / "stderr");
    EXPECT_EQ(outcome.termSignal, SIGSEGV) << "the process still dies of its signal";
    EXPECT_TRUE(DumpsIn(small).empty());
    EXPECT_NE(outcome.standardError.find("no crash dump: " + small.string() + " has 4 MiB free, the dump needs"),
              std::string::npos)
        << outcome.standardError;
}

// A dump that fails half-way (here at a file-size limit of 2 MiB, as a disk
// that fills while it is written) is removed, and standard error says so.
TEST(CrashDumpSpace, RemovesADumpThatFailsHalfWay)
{
    TempFolder temp;
    const Outcome outcome =
        RunProbe(JT6_CRASH_PROBE, temp.path.string(), "segv", temp.path / "stderr", 2 * 1024 * 1024);
    EXPECT_EQ(outcome.termSignal, SIGSEGV) << outcome.standardError;
    EXPECT_TRUE(DumpsIn(temp.path).empty());
    EXPECT_NE(outcome.standardError.find("failed; the incomplete file was removed"), std::string::npos)
        << outcome.standardError;
}
