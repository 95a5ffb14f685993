// The importer's worker: order, wake-ups and cancelling at destruction.
#include "board/UserSoundImporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// Puts the path into the result, so that the test can tell which file a finished entry came from.
libQVAudio::ImportedSound Named(const std::string& path)
{
    libQVAudio::ImportedSound sound;
    sound.detail = path;
    return sound;
}

} // namespace

TEST(UserSoundImporter, FinishesFilesInOrderAndWakesTheUiThreadForEach)
{
    // Atomic because the importer's worker may raise it while the test thread is running.
    std::atomic<int> wakes{0};
    UserSoundImporter importer(
        [](const std::string& path, const std::function<bool(double)>& progress) {
            // True means "carry on". The second call repeats the same value, so each file wakes
            // the UI once for progress and once for its end: 3 x 2 = 6.
            EXPECT_TRUE(progress(0.25));
            EXPECT_TRUE(progress(0.25)) << "the same percentage wakes nobody";
            return Named(path);
        },
        [&] { ++wakes; });
    const std::uint64_t first = importer.Queue("a");
    importer.Queue("b");
    importer.Queue("c");
    importer.WaitUntilIdle();
    EXPECT_EQ(importer.Pending(), 0u);
    const auto finished = importer.TakeFinished();
    ASSERT_EQ(finished.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(finished[i].job, first + i);
        EXPECT_EQ(finished[i].sound.detail, std::string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(wakes.load(), 6) << "one for the progress and one for the end of each file";
    EXPECT_TRUE(importer.TakeFinished().empty());
}

// The locals are declared outside the inner scope because the worker still uses them while the
// importer is being destroyed.
TEST(UserSoundImporter, DestructionCancelsTheRunningFileAndDropsTheQueue)
{
    std::promise<void> started;
    std::atomic<bool> cancelled{false};
    std::atomic<int> calls{0};
    {
        UserSoundImporter importer(
            [&](const std::string&, const std::function<bool(double)>& progress) {
                // Only the first call may fulfil the promise, as a second set_value would throw.
                if (calls++ == 0)
                    started.set_value();
                while (progress(0.5)) {}
                cancelled = true;
                libQVAudio::ImportedSound sound;
                sound.error = libQVAudio::ImportError::Cancelled;
                return sound;
            },
            {});
        importer.Queue("slow");
        importer.Queue("never");
        // Without this wait the importer could be destroyed before "slow" had started, and nothing
        // would be left to cancel.
        started.get_future().wait();
        // The running file counts as pending too, hence 2 and not 1.
        EXPECT_EQ(importer.Pending(), 2u);
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(calls.load(), 1);
}
