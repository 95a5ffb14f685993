// Saves of the settings file killed with SIGKILL at arbitrary points: the file
// is always one whole save, old or new, and the next start leaves no
// temporary file behind. JT6_LONG=1 (make check-long) runs 200 kills, the
// default run 10.
#include "BoardTestClipsPack.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Save number `n`: every value follows from TopMost, so a file mixing two
// saves shows.
void ApplySave(SoundBoardState& state, int n)
{
    state.topMost = n;
    state.volume = n % 100;
    state.hotkeys.Clear();
    state.hotkeys.Set(3600, static_cast<HotkeyCode>(n + 1));
    state.hotkeys.Set(3601 + n % 7, static_cast<HotkeyCode>(n + 2));
}

int TemporaryFilesIn(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().starts_with("jt6config.ini.") ? 1 : 0;
    return count;
}

} // namespace

TEST(BoardSettingsKill, ASaveKilledAnywhereLeavesTheOldOrTheNewFile)
{
    const char* longMode = std::getenv("JT6_LONG");
    const int kills = longMode && *longMode == '1' ? 200 : 10;
    jt6test::TempFolder folder;
    std::mt19937 random(20261229);
    int saved = 0; // the newest save known to be complete
    int interrupted = 0;

    SoundBoardState start;
    LoadBoardSettings(start, folder.Path().string(), jt6pack_BoardTestClips());
    for (int kill = 0; kill < kills; ++kill) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t saver = fork();
        if (saver == 0) {
            close(done[0]);
            SoundBoardState state;
            state.settingsPath = start.settingsPath;
            for (int n = saved + 1;; ++n) {
                ApplySave(state, n);
                if (!SaveBoardSettings(state))
                    _exit(1);
                const char byte = 1;
                if (write(done[1], &byte, 1) != 1)
                    _exit(1);
            }
        }
        close(done[1]);
        // Let it finish a few saves; it is inside the next one when killed.
        const int wait = std::uniform_int_distribution<int>(1, 6)(random);
        char byte;
        for (int i = 0; i < wait; ++i)
            ASSERT_EQ(read(done[0], &byte, 1), 1) << "the saver stopped";
        ::kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver failed on its own";
        interrupted += TemporaryFilesIn(folder.Path()) > 0 ? 1 : 0;

        // The next start: the file is one whole save, no older than the last
        // one reported done, and no temporary file is left.
        jt6test::LogCapture log;
        SoundBoardState loaded;
        LoadBoardSettings(loaded, folder.Path().string(), jt6pack_BoardTestClips());
        for (const std::string& error : log.errors)
            EXPECT_NE(error.find("temporary file"), std::string::npos) << "kill " << kill << ": " << error;
        const int n = loaded.topMost;
        EXPECT_GE(n, saved + wait) << "kill " << kill;
        SoundBoardState expected;
        ApplySave(expected, n);
        EXPECT_EQ(loaded.volume, expected.volume) << "kill " << kill;
        EXPECT_EQ(std::vector(loaded.hotkeys.begin(), loaded.hotkeys.end()),
                  std::vector(expected.hotkeys.begin(), expected.hotkeys.end()))
            << "kill " << kill;
        EXPECT_EQ(TemporaryFilesIn(folder.Path()), 0) << "kill " << kill;
        saved = n;
    }
    std::printf("%d kills, %d of them left a temporary file that the next start removed\n", kills, interrupted);
}
