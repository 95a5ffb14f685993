#pragma once

// What the playback controller needs of the main window that shows the
// board. The board controller implements it on the real toolkit window; all
// calls come from the UI thread.
class IBoardView {
public:
    virtual ~IBoardView() = default;

    // Progress bar (the control named "progress_mood_play"). Whether the board
    // has one; without it the other progress calls are not made.
    virtual bool HasProgressBar() const = 0;
    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual int ProgressMaximum() const = 0;
    virtual int ProgressValue() const = 0;
    virtual void SetProgressValue(int value) = 0;

    // Sets or clears the playing look of the sound button with this id (below
    // the main window) and repaints it. Returns false when there is no such
    // button.
    [[nodiscard]] virtual bool SetButtonPlaying(int id, bool playing) = 0;

    // Timers of the main window, by the program's ids. Setting a timer that
    // runs restarts its period; the main window hands WM_TIMER for the
    // progress timer to PlaybackController::AdvanceProgress.
    virtual void SetTimer(int id, unsigned periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Moves the volume slider ("slider_mood_volume") to `volume` (0..100),
    // when the window has one.
    virtual void SetVolumeSlider(int volume) = 0;
};
