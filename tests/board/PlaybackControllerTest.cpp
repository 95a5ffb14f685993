// The playback controller with a fake player, a fake board window and a
// manual clock.
#include "board/PlaybackController.h"
#include "BoardFakes.h"
#include "BoardTestClipsPack.h"
#include "board/BoardSettings.h"
#include "board/IBoardListener.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "platform/core/ManualClock.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <gtest/gtest.h>

using jt6test::FakeBoardView;
using jt6test::FakePlayerFactory;
using jt6test::FakePrompt;
using jt6test::Prompt;
using Calls = std::vector<std::string>;

namespace {

constexpr int kTimer = PlaybackController::kProgressTimerId;

// What a listener heard, in order: "started 3600", "stopped 3600", "volume 40".
struct RecordingListener final : IBoardListener {
    void OnPlaybackStarted(int id) override { heard.push_back("started " + std::to_string(id)); }
    void OnPlaybackStopped(int id) override { heard.push_back("stopped " + std::to_string(id)); }
    void OnVolumeChanged(int volume) override { heard.push_back("volume " + std::to_string(volume)); }
    void OnHotkeysEnabledChanged(bool on) override { heard.push_back(on ? "hotkeys on" : "hotkeys off"); }
    Calls heard;
};

// Wires one controller to fakes that each test can steer and read back. The view knows four
// buttons: 3600 and 3602 have playable clips, 3601 has none in the resources and 3603 has an empty
// one.
class PlaybackTest : public ::testing::Test {
protected:
    PlaybackTest()
    {
        // Runs after `board` has been built, so the controller has to look at the resources when
        // it plays, not when it is constructed.
        state.resources = jt6pack_BoardTestClips();
        view.buttons = {3600, 3601, 3602, 3603};
    }

    // The result of FindClip is dereferenced unchecked, so `name` must be a clip that the test
    // resources contain.
    const void* Clip(const char* name) const { return SoundCatalogue::FindClip(*state.resources, name)->data; }
    bool TimerRuns() const { return view.timers.count(kTimer) != 0; }

    SoundBoardState state;
    FakeBoardView view;
    FakePrompt prompt;
    SOUI::ManualClock clock{5000};
    FakePlayerFactory players;
    // Declared last because it is built from the members above: they exist before it and outlive
    // it.
    PlaybackController board{state, view, prompt, clock, players.Factory()};
};

} // namespace

TEST_F(PlaybackTest, ASoundPlaysWithTheBarAndTheMark)
{
    state.volume = 64;
    players.log.lengthMs = 1000;
    board.PlaySoundById(3602);

    // The volume is set once, when the player is made, and before the clip is opened, so that the
    // first sound already plays at the stored volume.
    EXPECT_EQ(players.log.calls, (Calls{"volume", "open", "info", "start"}));
    EXPECT_EQ(players.log.volumes.front(), std::make_pair(64, 64));
    EXPECT_EQ(players.log.openData, Clip("ZCR_GG2")) << "the clip is handed over in place";
    EXPECT_EQ(state.clipLength, 1000u);
    EXPECT_EQ(state.startTick, 5000u);
    EXPECT_EQ(view.timers, (std::map<int, unsigned>{{kTimer, 300}}));
    EXPECT_EQ(view.playing, (std::set<int>{3602}));
    EXPECT_EQ(board.MarkedButton(), 3602);

    clock.Advance(300);
    // The bar's value is the time since startTick: 5300 - 5000 = 300 out of 1000.
    EXPECT_TRUE(board.AdvanceProgress());
    EXPECT_EQ(view.minimum, 0);
    EXPECT_EQ(view.maximum, 1000);
    EXPECT_EQ(view.value, 300);

    // The end: a full bar for one period, then an empty bar, no mark, no timer.
    clock.Advance(700);
    // At tick 6000 the elapsed 1000 reaches the length. This call fills the bar and zeroes
    // clipLength, but keeps timer and mark; the next call finds the length at 0 and does the
    // clearing.
    EXPECT_TRUE(board.AdvanceProgress());
    EXPECT_EQ(view.value, 1000);
    EXPECT_EQ(state.clipLength, 0u);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(view.playing, (std::set<int>{3602}));
    clock.Advance(300);
    EXPECT_TRUE(board.AdvanceProgress());
    EXPECT_EQ(view.value, 0);
    EXPECT_FALSE(TimerRuns());
    EXPECT_TRUE(view.playing.empty());
    EXPECT_EQ(board.MarkedButton(), 0);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(PlaybackTest, ASecondSoundTakesOverAndTheSameButtonRestarts)
{
    board.PlaySoundById(3600);
    clock.Advance(600);
    board.AdvanceProgress();
    // Drops the calls of the first sound, so that the next check sees only what the takeover
    // causes. No "volume" is among them, since the player already exists.
    players.log.calls.clear();

    board.PlaySoundById(3602);
    // The player closes the first clip itself when it opens the next one.
    EXPECT_EQ(players.log.calls, (Calls{"open", "info", "start"}));
    EXPECT_EQ(players.log.openData, Clip("ZCR_GG2"));
    EXPECT_EQ(view.playing, (std::set<int>{3602}));
    // The second sound began at 5000 + 600, and its bar counts from there.
    EXPECT_EQ(state.startTick, 5600u);
    clock.Advance(300);
    board.AdvanceProgress();
    EXPECT_EQ(view.value, 300) << "the bar starts over";

    board.PlaySoundById(3602);
    EXPECT_EQ(state.startTick, 5900u) << "played again from the start";
    EXPECT_EQ(view.playing, (std::set<int>{3602}));
    EXPECT_EQ(players.made, 1) << "one player serves every sound";
}

TEST_F(PlaybackTest, StopSilencesAtOnceAndTheBarFollows)
{
    board.StopSound();
    EXPECT_EQ(players.made, 0) << "stop with nothing played touches nothing";

    board.PlaySoundById(3600);
    clock.Advance(300);
    board.AdvanceProgress();
    // StopSound closes the player and zeroes clipLength but leaves the view alone. From then on
    // the bar takes the same two timer steps as after a natural end: full at the first, empty and
    // unmarked at the second.
    board.StopSound();
    EXPECT_EQ(players.log.calls.back(), "close");
    EXPECT_EQ(players.log.calls.end()[-2], "stop");
    EXPECT_EQ(state.clipLength, 0u);
    EXPECT_EQ(view.value, 300) << "the bar waits for the timer";

    clock.Advance(300);
    board.AdvanceProgress();
    EXPECT_EQ(view.value, 1000);
    EXPECT_EQ(view.playing, (std::set<int>{3600}));
    clock.Advance(300);
    board.AdvanceProgress();
    EXPECT_EQ(view.value, 0);
    EXPECT_TRUE(view.playing.empty());
    EXPECT_FALSE(TimerRuns());
}

TEST_F(PlaybackTest, AnIdWithoutSoundUnmarksAndPlaysNothing)
{
    board.PlaySoundById(3600);
    players.log.calls.clear();
    // No clip belongs to 3700, so the player is not called at all: the mark goes, while the clip
    // of 3600 runs on with its length intact.
    board.PlaySoundById(3700);
    EXPECT_TRUE(players.log.calls.empty());
    EXPECT_TRUE(view.playing.empty());
    EXPECT_EQ(board.MarkedButton(), 0);
    EXPECT_EQ(state.clipLength, 1000u) << "the sound before still plays";
}

TEST_F(PlaybackTest, FailuresKeepTheMarkAndTellTheUserWhenTheyShould)
{
    const Prompt badDevice{"播放失败，请确认播放设备有效！", "提示"};
    const Prompt noResource{"播放失败，未找到资源！", "提示"};

    board.PlaySoundById(3600);
    clock.Advance(100);
    players.log.startWorks = false;
    // The clock stands at 5100 here, so a startTick still at 5000 shows that a failed start did
    // not overwrite the earlier sound's data.
    board.PlaySoundById(3602);
    EXPECT_EQ(prompt.shown, (std::vector<Prompt>{badDevice}));
    EXPECT_EQ(view.playing, (std::set<int>{3602})) << "the button of a failed sound is still marked";
    EXPECT_EQ(state.clipLength, 1000u) << "a failed playback leaves the length as it was";
    EXPECT_EQ(state.startTick, 5000u);

    // Clip 3601 is not in the resources; clip 3603 is empty (silent failure).
    board.PlaySoundById(3601);
    // The prompt list grows by one entry only, the missing resource of 3601. The empty clip adds
    // none, yet the mark still moves to 3603.
    board.PlaySoundById(3603);
    EXPECT_EQ(prompt.shown, (std::vector<Prompt>{badDevice, noResource}));
    EXPECT_EQ(view.playing, (std::set<int>{3603}));
}

TEST_F(PlaybackTest, APlayerThatCannotBeMadeFailsSilentlyAndIsTriedAgain)
{
    players.available = false;
    board.PlaySoundById(3600);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(view.playing, (std::set<int>{3600}));

    players.available = true;
    board.PlaySoundById(3600);
    // The count of 2 includes the refused first attempt: a failure is not remembered, and the next
    // play asks the factory again.
    EXPECT_EQ(players.made, 2);
    EXPECT_TRUE(TimerRuns());

    // Without resources nothing is even tried.
    state.resources.reset();
    EXPECT_FALSE(board.PlayBuiltInClip("zcr_ccyx"));
    EXPECT_EQ(players.made, 2);
}

TEST_F(PlaybackTest, TheTickWrapDoesNotDisturbTheBar)
{
    // The start tick lies 0x100 before the 32-bit counter wraps. Advancing by 456 leaves the clock
    // at 200, and the unsigned difference 200 - 0xFFFFFF00 is still 456, below the length of 1000,
    // so the sound counts as playing.
    clock.Set(0xFFFFFF00u);
    players.log.lengthMs = 1000;
    board.PlaySoundById(3600);
    clock.Advance(0x100 + 200); // past the wrap
    board.AdvanceProgress();
    EXPECT_EQ(clock.TickCount(), 200u);
    EXPECT_EQ(view.value, 0x100 + 200);
    EXPECT_EQ(state.clipLength, 1000u);
}

TEST_F(PlaybackTest, ANewBoardContinuesTheBarOfASoundThatPlays)
{
    state.volume = 30;
    board.PlaySoundById(3600);
    clock.Advance(400);

    FakeBoardView second;
    // Both controllers share `state`, which holds the clip length, start tick and volume. That is
    // all RestoreProgress needs to show 400 of 1000 in a view that has seen nothing of the sound.
    PlaybackController next{state, second, prompt, clock, players.Factory()};
    next.RestoreProgress();
    EXPECT_EQ(second.maximum, 1000);
    EXPECT_EQ(second.value, 400);
    EXPECT_EQ(second.timers.count(kTimer), 1u);
    EXPECT_EQ(second.slider, 30);

    // When the sound has ended in between, the bar shows 0 and nothing runs.
    clock.Advance(600);
    FakeBoardView third;
    third.value = 55;
    PlaybackController last{state, third, prompt, clock, players.Factory()};
    // 1000 ms have now passed, equal to the length, so the sound counts as ended: RestoreProgress
    // replaces the stale 55 by 0 and clears clipLength instead of starting a timer.
    last.RestoreProgress();
    EXPECT_EQ(third.value, 0);
    EXPECT_TRUE(third.timers.empty());
    EXPECT_EQ(state.clipLength, 0u);

    // A board without a progress bar leaves the timer message alone.
    third.progressBar = false;
    EXPECT_FALSE(last.AdvanceProgress());
}

TEST_F(PlaybackTest, VolumeSetBeforeAnySoundIsStoredWrittenAndUsedByTheFirstPlayer)
{
    jt6test::TempFolder folder;
    // Ties `state` to a settings file in the temporary folder, so SetVolume has somewhere to
    // write. `reread` loads the same folder to prove that 12 reached the disk.
    LoadBoardSettings(state, folder.Path().string(), jt6pack_BoardTestClips());
    board.SetVolume(12);
    EXPECT_EQ(state.volume, 12);
    EXPECT_EQ(players.made, 0);
    SoundBoardState reread;
    LoadBoardSettings(reread, folder.Path().string(), jt6pack_BoardTestClips());
    EXPECT_EQ(reread.volume, 12);

    board.PlaySoundById(3600);
    EXPECT_EQ(players.log.volumes, (std::vector<std::pair<int, int>>{{12, 12}}));
    board.SetVolume(0);
    // Values above 100 are limited to 100 before they reach the player; 0 is a valid volume and
    // passes through.
    board.SetVolume(140);
    EXPECT_EQ(players.log.volumes.back(), std::make_pair(100, 100));
    EXPECT_EQ(players.log.volumes.end()[-2], std::make_pair(0, 0));
}

TEST_F(PlaybackTest, ThePlayerIsReleasedByTheRoutineThatMadeIt)
{
    board.PlaySoundById(3600);
    ReleaseBoardPlayer(state);
    EXPECT_EQ(players.log.released, 1);
    EXPECT_FALSE(state.player);
}

TEST_F(PlaybackTest, TheListenerHearsEveryStartEndAndVolumeChange)
{
    RecordingListener listener;
    board.SetListener(&listener);
    players.log.lengthMs = 1000;

    board.PlaySoundById(3600);
    // Taking over reports the end of 3600 before the start of 3602, so a listener hears starts and
    // stops strictly in pairs.
    board.PlaySoundById(3602);
    EXPECT_EQ(state.playingId, 3602);
    board.StopSound();
    EXPECT_EQ(state.playingId, 0);
    board.PlaySoundById(3600);
    clock.Advance(1000);
    EXPECT_TRUE(board.AdvanceProgress()); // the sound has ended
    EXPECT_EQ(state.playingId, 0);
    // A clip shorter than a period, started while the bar is full, ends on the next one.
    players.log.lengthMs = 100;
    board.PlaySoundById(3602);
    // The clip started at 6000 with a length of 100. At 6300 it is over, and this one call must
    // report the stop although no earlier call ever saw the clip under way.
    clock.Advance(300);
    EXPECT_TRUE(board.AdvanceProgress());
    EXPECT_EQ(state.playingId, 0);
    EXPECT_EQ(state.clipLength, 0u);
    players.log.startWorks = false;
    board.PlaySoundById(3602); // fails: nothing started

    board.SetVolume(40);
    // Repeating the current volume is not announced, which is why "volume 40" is heard once. The
    // 130 below arrives as 100.
    board.SetVolume(40);
    board.ApplyVolume(130);
    EXPECT_EQ(view.slider, 100) << "the slider follows a volume set from elsewhere";
    EXPECT_EQ(listener.heard, (Calls{"started 3600", "stopped 3600", "started 3602", "stopped 3602", "started 3600",
                                     "stopped 3600", "started 3602", "stopped 3602", "volume 40", "volume 100"}));
}

TEST_F(PlaybackTest, WithoutThePromptAFailureComesBackAsTheBoardsMessage)
{
    // An empty optional means the sound started. The mark on the button is set just as with
    // PlaySoundById; only the way a failure is told differs.
    EXPECT_EQ(board.PlaySoundWithoutPrompt(3600), std::nullopt);
    EXPECT_EQ(view.playing, (std::set<int>{3600}));
    players.log.startWorks = false;
    EXPECT_EQ(board.PlaySoundWithoutPrompt(3602), PlaybackController::kBadDeviceMessage);
    // Clip 3601 is not in the resources; clip 3603 is empty, which the board keeps quiet about.
    EXPECT_EQ(board.PlaySoundWithoutPrompt(3601), PlaybackController::kNoResourceMessage);
    // Here the caller does get a message for the empty clip, while PlaySoundById shows the user
    // nothing for it.
    EXPECT_EQ(board.PlaySoundWithoutPrompt(3603), PlaybackController::kBadDeviceMessage);
    EXPECT_TRUE(prompt.shown.empty());
}
