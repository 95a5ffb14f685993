#pragma once

#include "board/IDeviceKeyLoader.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <span>

struct ShellState;
struct SoundBoardState;

// Adapts the board's IDeviceKeyLoader to the device link: the sound's clip
// goes into the device key through the shell's device stack (LoadSoundIntoKey
// and its transfer window), with errors in message boxes owned by the main
// window it is bound to. The board controller binds it once the window
// exists (Bind); before that, or after the window is gone (Bind(0)), the
// message and the transfer window have no owner window.
class CShellKeyLoader final : public IDeviceKeyLoader {
public:
    CShellKeyLoader(ShellState& shell, const SoundBoardState& board) : shell_(shell), board_(board) {}
    void Bind(SOUI::HWND mainWnd) { mainWnd_ = mainWnd; }
    void LoadSoundIntoKey(int soundId, int keyNumber) override;

    // The clip of a sound id in the board's resources (a user sound's: the
    // one the board prepared for the device); empty for an id that names no
    // sound, a missing clip, or before the settings named the resources.
    [[nodiscard]] static std::span<const std::uint8_t> FindClip(const SoundBoardState& board, int soundId);

private:
    ShellState& shell_;
    const SoundBoardState& board_;
    SOUI::HWND mainWnd_ = 0;
};
