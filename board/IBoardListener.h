#pragma once

// Hears what changes on the board, whichever way it was changed (a click,
// a hotkey, the slider, the switch, another program). UI thread only.
class IBoardListener {
public:
    virtual ~IBoardListener() = default;
    virtual void OnPlaybackStarted(int id) = 0;
    // The sound ended, was stopped, or another one took its place.
    virtual void OnPlaybackStopped(int id) = 0;
    virtual void OnVolumeChanged(int volume) = 0;
    virtual void OnHotkeysEnabledChanged(bool on) = 0;
};
