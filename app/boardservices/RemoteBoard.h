#pragma once

#include "app/boardservices/OutputControl.h"
#include "app/boardservices/ShellKeyLoader.h"
#include "board/IBoardListener.h"
#include "platform/core/Messages.h"
#include "platform/os/IRemoteBoard.h"

#include <memory>

struct ShellState;
struct SoundBoardState;
class CUIEventHandler;
namespace jt6os {
class SessionBusService;
}

// The board as other programs of the user see it (jt6os::IRemoteBoard), on
// the main window's board controller: sounds are found by id, resource name
// or caption (SoundLookup.h) and play as if clicked, the volume and the
// switch move their controls, and a key load opens the transfer window as the
// context menu does, and a sound file is added to the user's sounds as a
// drop adds it. Publish puts it on the session bus; from then on every
// change of the board is announced there. Lives inside the main window's life,
// on the UI thread.
class CRemoteBoard final : public jt6os::IRemoteBoard, private IBoardListener, private COutputControl::IListener {
public:
    // All borrowed; `mainWnd` owns the transfer window and its messages.
    CRemoteBoard(ShellState& shell, SoundBoardState& board, CUIEventHandler& controller, COutputControl& output,
                 SOUI::HWND mainWnd);
    ~CRemoteBoard() override;
    CRemoteBoard(const CRemoteBoard&) = delete;
    CRemoteBoard& operator=(const CRemoteBoard&) = delete;

    // Registers the session-bus service; false (logged) when it cannot be
    // had, and the board then runs without it.
    [[nodiscard]] bool Publish();

    [[nodiscard]] jt6os::RemoteResult Play(std::string_view sound) override;
    void Stop() override;
    std::vector<jt6os::RemoteSound> ListSounds() const override;
    [[nodiscard]] jt6os::RemoteResult PrepareKeyLoad(std::string_view sound, std::uint32_t key,
                                                     std::uint32_t& soundId) const override;
    void LoadIntoKey(std::uint32_t soundId, std::uint32_t key) override;
    std::uint32_t Volume() const override;
    void SetVolume(std::uint32_t volume) override;
    bool HotkeysEnabled() const override;
    void SetHotkeysEnabled(bool on) override;
    std::uint32_t Playing() const override;
    // Only a regular file goes to the import (a FIFO or a device would hold
    // it up); the board shows its own message for a file it refuses.
    void AddSound(std::string path, AddSoundDone done) override;
    std::vector<jt6os::RemoteOutput> ListOutputs() override;
    std::string Output() const override;
    [[nodiscard]] jt6os::RemoteResult SetOutput(std::string_view name) override;
    bool VirtualMicrophone() const override;
    [[nodiscard]] jt6os::RemoteResult SetVirtualMicrophone(bool on) override;
    bool OverlappingSounds() const override;
    void SetOverlappingSounds(bool on) override;

private:
    void OnPlaybackStarted(int id) override;
    void OnPlaybackStopped(int id) override;
    void OnVolumeChanged(int volume) override;
    void OnHotkeysEnabledChanged(bool on) override;
    void OnOutputChanged(const std::string& device) override;
    void OnVirtualMicrophoneChanged(bool on) override;
    void OnOverlapChanged(bool on) override;

    // The board's own text as the user reads it (translated when the
    // translation is active).
    std::string Text(std::string_view text) const;
    [[nodiscard]] int FindSound(std::string_view sound) const;

    ShellState& shell_;
    SoundBoardState& board_;
    CUIEventHandler& controller_;
    COutputControl& output_;
    CShellKeyLoader keyLoader_;
    std::unique_ptr<jt6os::SessionBusService> service_;
};
