#pragma once

#include "board/AudioPlayerFactory.h"
#include "board/IBoardPrompt.h"
#include "board/IBoardView.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jt6test {

// A player that records what the board asks of it.
class FakePlayer final : public libQVAudio::QVAudio {
public:
    // Lives outside the player, so calls and the release count can still be read after the player
    // is gone; successive players of one factory add to the same log.
    struct Log {
        std::vector<std::string> calls;
        std::vector<std::pair<int, int>> volumes;
        const void* openData = nullptr; // clip that is open, or nullptr
        int released = 0;
        uint32_t lengthMs = 1000; // length every clip reports
        bool startWorks = true;   // whether StartPlayback succeeds
    };

    // Keeps a reference only; the log must outlive the player.
    explicit FakePlayer(Log& log) : log_(log) {}

    int SetOutputVolume(int left, int right) override
    {
        log_.calls.push_back("volume");
        log_.volumes.emplace_back(left, right);
        return 1;
    }
    int OpenMemoryClip(bool copy, bool growing, const void* data, std::size_t, libQVAudio::ClipFormat) override
    {
        // The expected request is a copied clip that does not grow. Any other flags still succeed
        // but leave a different word in the log, so a comparison of the calls fails.
        log_.calls.push_back(copy && !growing ? "open" : "open-bad-flags");
        log_.openData = data;
        return 1;
    }
    int GetClipInfo(libQVAudio::ClipInfo& info) override
    {
        log_.calls.push_back("info");
        info.lengthMs = log_.lengthMs;
        return 1;
    }
    int StartPlayback() override
    {
        log_.calls.push_back("start");
        return log_.startWorks ? 1 : 0;
    }
    int StopPlayback() override
    {
        log_.calls.push_back("stop");
        return 1;
    }
    int CloseClip() override
    {
        log_.calls.push_back("close");
        log_.openData = nullptr;
        return 1;
    }

    static void Release(libQVAudio::QVAudio* player)
    {
        auto* fake = static_cast<FakePlayer*>(player);
        // Counted before the delete, since the log is reached through the object. The cast holds
        // because Factory pairs this function with FakePlayers only.
        ++fake->log_.released;
        delete fake;
    }

private:
    Log& log_;
};

// Makes FakePlayers; `available` false makes none, as when no audio output can
// be opened.
struct FakePlayerFactory {
    FakePlayer::Log log;
    bool available = true;
    int made = 0;

    AudioPlayerFactory Factory()
    {
        // Captures this, so copying or moving the factory does not redirect functions already
        // handed out.
        return [this] {
            // Counts attempts, including those that yield no player.
            ++made;
            if (!available)
                return BoardPlayer(nullptr, nullptr);
            return BoardPlayer(new FakePlayer(log), &FakePlayer::Release);
        };
    }
};

// The board's window: a progress bar, the sound buttons that exist, timers.
class FakeBoardView final : public IBoardView {
public:
    bool progressBar = true;
    int minimum = 0, maximum = 100, value = 0;
    std::set<int> buttons;
    std::set<int> playing;
    std::map<int, unsigned> timers; // running timers and their periods
    int timerStarts = 0;
    // -1 means that no slider position has been set yet.
    int slider = -1;

    bool HasProgressBar() const override { return progressBar; }
    void SetProgressRange(int lo, int hi) override { minimum = lo, maximum = hi; }
    int ProgressMaximum() const override { return maximum; }
    int ProgressValue() const override { return value; }
    void SetProgressValue(int v) override { value = v; }
    bool SetButtonPlaying(int id, bool on) override
    {
        // An id without a button is refused and leaves the playing set as it was.
        if (!buttons.count(id))
            return false;
        if (on)
            playing.insert(id);
        else
            playing.erase(id);
        return true;
    }
    void SetTimer(int id, unsigned periodMs) override
    {
        timers[id] = periodMs;
        // Starting a running timer again replaces its period and leaves one entry in the map; only
        // this counter shows the restart.
        ++timerStarts;
    }
    void KillTimer(int id) override { timers.erase(id); }
    void SetVolumeSlider(int v) override { slider = v; }
};

struct Prompt {
    std::string text;
    std::string caption;
    bool operator==(const Prompt&) const = default;
};

class FakePrompt final : public IBoardPrompt {
public:
    std::vector<Prompt> shown;
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        shown.push_back({std::string(text), std::string(caption)});
    }
};

} // namespace jt6test
