/*
 * Gathers what a key transfer needs from the shell and the board into one KeyLoadServices and
 * hands it to the free function LoadSoundIntoKey. The device manager and send workers are picked
 * up at the time of the call, while clips and the device check are reached through callbacks that
 * read the live state when they run.
 */
#include "app/boardservices/ShellKeyLoader.h"

#include "HidDevice/KeyLoad/LoadSoundIntoKey.h"
#include "app/ShellState.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "platform/ui/SMessageBox.h"

using namespace SOUI;

// The result borrows the board's or the resources' memory, so it is good only while that buffer
// stays unchanged. A user sound whose id differs from deviceClipId gets an empty span, never
// another sound's clip.
std::span<const std::uint8_t> CShellKeyLoader::FindClip(const SoundBoardState& board, int soundId)
{
    // A user sound's clip, fitted to a key by the board just before.
    if (IsUserSoundId(soundId))
        return soundId == board.deviceClipId ? std::span<const std::uint8_t>(board.deviceClip)
                                             : std::span<const std::uint8_t>();
    const std::string_view name = SoundCatalogue::ResourceNameById(soundId);
    if (name.empty() || !board.resources)
        return {};
    return SoundCatalogue::ClipBytes(*board.resources, name);
}

void CShellKeyLoader::LoadSoundIntoKey(int soundId, int keyNumber)
{
    KeyLoadServices services;
    services.manager = shell_.device.manager;
    if (shell_.device.builder)
        services.workers = &shell_.device.builder->GetSendWorkers();
    const SoundBoardState& board = board_;
    services.findClip = [&board](int id) { return FindClip(board, id); };
    services.showError = [](HWND owner, std::string_view text, std::string_view caption) {
        SMessageBox(owner, text, caption, MB_OK);
    };
    services.mainWnd = mainWnd_;
    ShellState& shell = shell_;
    // Searches anew before asking, so the answer reflects the devices present now; without a
    // builder it is false.
    services.deviceInaccessible = [&shell] {
        if (!shell.device.builder)
            return false;
        (void)shell.device.builder->FindDevices(static_cast<std::uint16_t>(shell.vendorId & 0xFFFFu),
                                                static_cast<std::uint16_t>(shell.productId & 0xFFFFu));
        return shell.device.builder->SawInaccessibleDevice();
    };
    ::LoadSoundIntoKey(services, soundId, static_cast<uint16_t>(keyNumber));
}
