#pragma once

#include "board/AudioPlayerFactory.h"

#include <cstddef>
#include <optional>
#include <string_view>

class IBoardListener;
class IBoardPrompt;
class IBoardView;
struct SoundBoardState;
namespace SOUI {
class IClock;
}

// Plays the sounds, built-in and the user's own, one at a time: a click or a hotkey plays a sound
// by its button id, the progress bar follows it every 300 ms from the tick
// count, the button of the sound that plays is marked, and the sound can be
// stopped. What plays lives in the process-wide SoundBoardState; the
// controller belongs to one main window (its view) and a new main window's
// controller picks the progress up again with RestoreProgress. Everything
// runs on the UI thread; nothing waits for a sound to end.
class PlaybackController {
public:
    static constexpr int kProgressTimerId = 1004;
    static constexpr unsigned kProgressPeriodMs = 300;
    static constexpr std::string_view kPromptCaption = "提示";
    static constexpr std::string_view kNoResourceMessage = "播放失败，未找到资源！";
    static constexpr std::string_view kBadDeviceMessage = "播放失败，请确认播放设备有效！";

    // All five are borrowed and must outlive the controller.
    PlaybackController(SoundBoardState& state, IBoardView& view, IBoardPrompt& prompt, const SOUI::IClock& clock,
                       AudioPlayerFactory makePlayer);

    // Unmarks the marked button; plays the sound of `id` if the id names one
    // (an id that names none ends here) and starts the progress timer when it
    // plays; then marks the id's button, also when the sound failed to start.
    void PlaySoundById(int id);
    // The same for a caller that reports a failure itself: nothing is shown,
    // and the message the board would show comes back instead (nothing when
    // the sound plays). An id that names no sound changes nothing.
    [[nodiscard]] std::optional<std::string_view> PlaySoundWithoutPrompt(int id);
    // Plays the clip of that name at the stored volume, making the player
    // first if there is none. Shows a message when the clip is missing or the
    // player cannot open or start it; fails silently when there are no
    // resources, no name, no player or an empty clip.
    [[nodiscard]] bool PlayBuiltInClip(std::string_view resourceName);
    // Silences the sound at once and forgets its length; the bar and the mark
    // follow on the next two timer periods.
    void StopSound();
    // Stores the volume (clamped to 0..100), applies it to the player if there
    // is one, and writes it to the settings file.
    void SetVolume(int value);
    // SetVolume from elsewhere than the slider, which then follows.
    void ApplyVolume(int value);
    // The progress timer's work: moves the bar, then fills it when the sound
    // has ended or was stopped, then empties it, kills the timer and unmarks
    // the button. Returns false (timer message not handled) when the board
    // has no progress bar.
    bool AdvanceProgress();
    // At board start: continues the bar of a sound that still plays (or clears
    // an ended one) and sets the volume slider to the stored volume.
    void RestoreProgress();

    // Forgets the marked button without touching it (its tab is rebuilt).
    void ForgetMarkedButton() { markedId_ = 0; }
    // Id of the button shown as playing; 0 when none is.
    int MarkedButton() const { return markedId_; }

    // Told of every start and end of a sound and every volume change
    // (borrowed; nullptr: nobody).
    void SetListener(IBoardListener* listener) { listener_ = listener; }

private:
    // Whether a clip started, or the message that says why not (none for
    // a failure the board does not show).
    struct ClipStart {
        bool played = false;
        std::optional<std::string_view> message;
    };
    [[nodiscard]] ClipStart StartClip(std::string_view resourceName);
    // The clip of a user sound, read from its file.
    [[nodiscard]] ClipStart StartUserClip(int id);
    [[nodiscard]] ClipStart OpenAndStart(const void* data, std::size_t size);
    // Makes the player when there is none; false when none can be made.
    [[nodiscard]] bool EnsurePlayer();
    // PlaySoundById's work; a failure's message is shown when `prompt` is set.
    [[nodiscard]] ClipStart PlayAndMark(int id, bool prompt);
    // The sound ended or was stopped: forgets it and tells the listener.
    void ForgetSound();
    void Unmark();

    SoundBoardState& state_;
    IBoardView& view_;
    IBoardPrompt& prompt_;
    const SOUI::IClock& clock_;
    AudioPlayerFactory makePlayer_;
    IBoardListener* listener_ = nullptr;
    int markedId_ = 0;
};
