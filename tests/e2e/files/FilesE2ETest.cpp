// The real program against things that are no regular file at its settings
// path and at data.dat (a FIFO there used to hang the start for ever, holding
// the instance lock), and against silent clients on its instance socket.
#include "tests/e2e/shell/SniWatcher.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::UserSession;
using jt6test::WaitForShownWindow;
namespace fs = std::filesystem;

namespace {

constexpr char kMutexName[] = "{264F6D43-436A-43F4-BB0E-E0B1FD683E75}";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The session's folders, as UserSession lays them out.
fs::path SessionRoot(const UserSession& session) { return session.dataFolder().parent_path().parent_path(); }

class FilesE2ETest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "e2e_files_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

} // namespace

// The program starts, shows its window and answers a second start; the thing
// at the path is left as it was and the log names it.
TEST_F(FilesE2ETest, NoRegularFileAtTheSettingsPathOrDataDatStopsTheStart)
{
    // data.dat is looked for next to the executable: a copy of the program.
    jt6test::TempFolder programFolder;
    const fs::path program = programFolder.Path() / "velkor-jt6";
    std::error_code linked;
    fs::create_hard_link(JT6_PROGRAM, program, linked);
    if (linked)
        fs::copy_file(JT6_PROGRAM, program);

    for (const bool atDataDat : {false, true}) {
        for (const auto& c : jt6test::kNotAFileCases) {
            const std::string where = std::string(c.name) + (atDataDat ? " at data.dat" : " at the settings path");
            UserSession session;
            fs::create_directories(session.dataFolder());
            const fs::path path =
                atDataDat ? programFolder.Path() / "data.dat" : session.dataFolder() / "jt6config.ini";
            ASSERT_TRUE(jt6test::makeNotAFile(c.kind, path.string())) << where;
            const mode_t type = jt6test::fileTypeAt(path.string());

            ChildProcess first = session.start(program.string());
            EXPECT_NE(WaitForShownWindow(first.pid()), 0u) << where << ": no window";
            ChildProcess second = session.start(program.string());
            EXPECT_EQ(second.wait(20s), 0) << where << ": the second start found no instance";
            first.signal(SIGTERM);
            EXPECT_EQ(first.wait(10s), 0) << where;

            EXPECT_EQ(jt6test::fileTypeAt(path.string()), type) << where << " was replaced";
            const std::string log = ReadText(SessionRoot(session) / "run-0.log");
            EXPECT_NE(log.find(path.string()), std::string::npos) << where << ": not logged\n" << log;
            fs::remove(path);
            fs::remove(path.string() + ".fifo");
        }
    }
}

// Forty clients that connect and say nothing: a second start still shows
// the hidden window, and the owner has neither waited for them nor hung up on
// them (they are kept until they speak).
TEST_F(FilesE2ETest, FortyIdleConnectionsThenASecondStartShowsTheWindow)
{
    SniWatcher watcher;
    ASSERT_TRUE(watcher.ok()) << "needs the test stack's session bus";
    UserSession session;
    ChildProcess first = session.start(JT6_PROGRAM, {"-hide"});
    ASSERT_FALSE(watcher.waitForItem(20s).empty()) << "the program did not come up";

    const std::string socketPath = (SessionRoot(session) / "run" / (std::string(kMutexName) + ".sock")).string();
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << socketPath;
        idle.push_back(fd);
    }

    ChildProcess second = session.start(JT6_PROGRAM);
    EXPECT_EQ(second.wait(20s), 0);
    EXPECT_NE(WaitForShownWindow(first.pid()), 0u) << "the hidden window was not shown";

    int closedByOwner = 0;
    for (const int fd : idle) {
        pollfd p{fd, POLLIN, 0};
        closedByOwner += poll(&p, 1, 0) == 1 ? 1 : 0;
        close(fd);
    }
    EXPECT_EQ(closedByOwner, 0) << "the owner waited for silent clients and then dropped them";
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(10s), 0);
}
