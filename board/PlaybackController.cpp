/*
 * Starts sounds and keeps the bar, the button mark and the listener in step with them. A start by
 * id goes through PlayAndMark, which gets the clip from the resource pack or from a user file and
 * ends in OpenAndStart, where the length and start tick are recorded. From then on the timer
 * drives AdvanceProgress, which compares the clock with those two values and does not ask the
 * player. ForgetSound clears them, and a length of 0 means that nothing plays.
 */
#include "board/PlaybackController.h"

#include "board/BoardLog.h"
#include "board/BoardSettings.h"
#include "board/IBoardListener.h"
#include "board/IBoardPrompt.h"
#include "board/IBoardView.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "board/UserSounds.h"
#include "platform/core/IClock.h"

#include <algorithm>
#include <climits>

namespace {

// The bar takes int, so a length above INT_MAX is capped instead of turning negative.
int BarUnits(uint32_t ms) { return static_cast<int>(std::min<uint32_t>(ms, INT_MAX)); }

} // namespace

PlaybackController::PlaybackController(SoundBoardState& state, IBoardView& view, IBoardPrompt& prompt,
                                       const SOUI::IClock& clock, AudioPlayerFactory makePlayer)
    : state_(state), view_(view), prompt_(prompt), clock_(clock), makePlayer_(std::move(makePlayer))
{}

void PlaybackController::Unmark()
{
    // The button may be gone with its tab; then nothing shows the mark.
    if (markedId_ != 0)
        static_cast<void>(view_.SetButtonPlaying(markedId_, false));
    markedId_ = 0;
}

void PlaybackController::PlaySoundById(int id) { (void)PlayAndMark(id, true); }

std::optional<std::string_view> PlaybackController::PlaySoundWithoutPrompt(int id)
{
    // `message` is empty both for success and for a quiet failure, so `played` has to be tested
    // first.
    const ClipStart start = PlayAndMark(id, false);
    if (start.played)
        return std::nullopt;
    // A failure the board keeps quiet about is, to a caller, a device that cannot play.
    return start.message.value_or(kBadDeviceMessage);
}

PlaybackController::ClipStart PlaybackController::PlayAndMark(int id, bool prompt)
{
    Unmark();
    const std::string_view name = SoundCatalogue::ResourceNameById(id);
    if (name.empty() && !state_.userSounds.Find(id))
        return {false, kNoResourceMessage};
    // Starting a clip leaves playingId alone, so this is the sound being replaced. The listener
    // hears of its end before the new start, even when the same id is played again.
    const int previous = state_.playingId;
    const ClipStart start = name.empty() ? StartUserClip(id) : StartClip(name);
    if (prompt && start.message)
        prompt_.ShowMessage(*start.message, kPromptCaption);
    if (start.played) {
        view_.SetTimer(kProgressTimerId, kProgressPeriodMs);
        state_.playingId = id;
        if (listener_) {
            if (previous != 0)
                listener_->OnPlaybackStopped(previous);
            listener_->OnPlaybackStarted(id);
        }
    }
    // The id is remembered only if the view found the button, so Unmark later touches only a
    // button that was really marked.
    if (view_.SetButtonPlaying(id, true))
        markedId_ = id;
    return start;
}

bool PlaybackController::PlayBuiltInClip(std::string_view resourceName)
{
    const ClipStart start = StartClip(resourceName);
    if (start.message)
        prompt_.ShowMessage(*start.message, kPromptCaption);
    return start.played;
}

bool PlaybackController::EnsurePlayer()
{
    // A failed attempt leaves the player null, so the next playback tries again. SetVolume reaches
    // only an existing player, so a new one gets the stored volume here.
    if (!state_.player) {
        if (makePlayer_)
            state_.player = makePlayer_();
        if (!state_.player)
            return false;
        state_.player->SetOutputVolume(state_.volume, state_.volume);
    }
    return true;
}

PlaybackController::ClipStart PlaybackController::StartClip(std::string_view resourceName)
{
    if (!state_.resources || resourceName.empty() || !EnsurePlayer())
        return {};
    const SOUI::ResourceEntry* clip = SoundCatalogue::FindClip(*state_.resources, resourceName);
    if (!clip)
        return {false, kNoResourceMessage};
    if (clip->size == 0)
        return {};
    return OpenAndStart(clip->data, clip->size);
}

PlaybackController::ClipStart PlaybackController::StartUserClip(int id)
{
    std::string error;
    // The file is read before the player is touched, so an unreadable file returns without closing
    // the clip that is open.
    std::optional<std::vector<unsigned char>> clip = ReadUserClip(state_, id, error);
    if (!clip) {
        JT6_BOARD_ERROR("my sounds: sound " + std::to_string(id) + " not played: " + error);
        return {false, kNoResourceMessage};
    }
    if (!EnsurePlayer())
        return {};
    // The player reads the bytes it was given in place: the clip they belong
    // to is closed before they are replaced (a sound that still plays them,
    // with overlapping sounds on, gets a copy of its own).
    state_.player->CloseClip();
    state_.userClip = std::move(*clip);
    return OpenAndStart(state_.userClip.data(), state_.userClip.size());
}

PlaybackController::ClipStart PlaybackController::OpenAndStart(const void* data, std::size_t size)
{
    libQVAudio::QVAudio& player = *state_.player;
    if (player.OpenMemoryClip(true, false, data, size, libQVAudio::ClipFormat::Wave)) {
        libQVAudio::ClipInfo info;
        player.GetClipInfo(info);
        if (player.StartPlayback()) {
            // Length and tick are written only after playback has started, so a failed start
            // leaves the earlier values in place.
            state_.clipLength = info.lengthMs;
            state_.startTick = clock_.TickCount();
            return {true, std::nullopt};
        }
    }
    return {false, kBadDeviceMessage};
}

void PlaybackController::ForgetSound()
{
    state_.clipLength = 0;
    state_.startTick = 0;
    const int id = state_.playingId;
    // The id is cleared before the listener is told, so a listener that looks at the state finds
    // no sound playing. A second call finds 0 and reports nothing, which lets AdvanceProgress call
    // this both when it fills the bar and when it empties it.
    state_.playingId = 0;
    if (id != 0 && listener_)
        listener_->OnPlaybackStopped(id);
}

void PlaybackController::StopSound()
{
    if (!state_.player)
        return;
    state_.player->StopPlayback();
    state_.player->CloseClip();
    ForgetSound();
}

void PlaybackController::SetVolume(int value)
{
    const int before = state_.volume;
    state_.volume = std::clamp(value, 0, 100);
    if (state_.player)
        state_.player->SetOutputVolume(state_.volume, state_.volume);
    // A write that fails is logged; the volume still applies for this run.
    (void)WriteVolumeSetting(state_);
    // The clamped value is compared: asking for 150 when the volume is already 100 still writes
    // the settings but reports no change.
    if (listener_ && state_.volume != before)
        listener_->OnVolumeChanged(state_.volume);
}

void PlaybackController::ApplyVolume(int value)
{
    SetVolume(value);
    // The slider gets the stored, clamped volume and not the raw argument.
    view_.SetVolumeSlider(state_.volume);
}

bool PlaybackController::AdvanceProgress()
{
    if (!view_.HasProgressBar())
        return false;
    if (state_.clipLength != 0) {
        // Unsigned subtraction stays right when the tick count wraps: a start at 0xFFFFFF00 and a
        // tick of 0x100 give 512 ms.
        const uint32_t elapsed = clock_.TickCount() - state_.startTick;
        if (elapsed < state_.clipLength) {
            view_.SetProgressRange(0, BarUnits(state_.clipLength));
            view_.SetProgressValue(BarUnits(elapsed));
            return true;
        }
        // A 1000 ms clip moves the bar at 300, 600 and 900 ms. At 1200 ms the bar is filled here
        // and the sound forgotten, and at 1500 ms the length is 0 and the bar full, so control
        // reaches the emptying below.
        if (view_.ProgressValue() != view_.ProgressMaximum()) {
            view_.SetProgressValue(view_.ProgressMaximum());
            ForgetSound();
            return true;
        }
    } else if (view_.ProgressValue() != view_.ProgressMaximum()) {
        // StopSound has zeroed the length while the bar stood partway; it is filled now and
        // emptied on the next period.
        view_.SetProgressValue(view_.ProgressMaximum());
        return true;
    }
    view_.SetProgressValue(0);
    view_.KillTimer(kProgressTimerId);
    Unmark();
    // A clip shorter than a period ends here, its bar already full.
    ForgetSound();
    return true;
}

void PlaybackController::RestoreProgress()
{
    if (view_.HasProgressBar() && state_.clipLength != 0) {
        const uint32_t elapsed = clock_.TickCount() - state_.startTick;
        if (elapsed < state_.clipLength) {
            view_.SetProgressRange(0, BarUnits(state_.clipLength));
            view_.SetProgressValue(BarUnits(elapsed));
            // Timers belong to a window, so the new main window needs its own for the bar to go on
            // moving.
            view_.SetTimer(kProgressTimerId, kProgressPeriodMs);
        } else {
            // The sound ended with no timer message to notice it, so the bar is emptied at once,
            // without the full step, and the listener hears of the end now.
            view_.SetProgressValue(0);
            ForgetSound();
        }
    }
    view_.SetVolumeSlider(state_.volume);
}
