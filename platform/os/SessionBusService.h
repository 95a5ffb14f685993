#pragma once

#include "platform/os/IRemoteBoard.h"

#include <cstdint>
#include <memory>
#include <string>

// The board on the user's session bus: name "com.velkor.jt6", object
// "/com/velkor/jt6", interface "com.velkor.jt6.Board" (methods Play, Stop,
// ListSounds, LoadIntoKey, AddSound, ListOutputs; properties Volume,
// HotkeysEnabled, Playing, Output, VirtualMicrophone, OverlappingSounds with
// PropertiesChanged; signals PlaybackStarted and PlaybackStopped), with
// introspection data. Only the user's own programs reach the session bus;
// nothing on the interface runs a command, and the one path it takes
// (AddSound's, absolute only) is only ever opened as a sound file. AddSound
// answers when the import has finished, with the sound's id or the error
// com.velkor.jt6.Error.SoundRefused and the reason.
//
// Built on the application's Qt event loop: it needs the application object
// and takes calls on that loop's thread, which must also be the thread of
// every call below. Only the running instance makes one.
namespace jt6os {

class SessionBusService {
public:
    // `board` is borrowed and must outlive the service.
    explicit SessionBusService(IRemoteBoard& board);
    ~SessionBusService(); // gives the name and the object back
    SessionBusService(const SessionBusService&) = delete;
    SessionBusService& operator=(const SessionBusService&) = delete;

    // Registers the object and takes the name without queueing for it.
    // False (logged) when there is no session bus or another process owns
    // the name; the program then runs without the service.
    [[nodiscard]] bool Register();

    // What the board reports, as signals and PropertiesChanged.
    void PlaybackStarted(std::uint32_t id);
    void PlaybackStopped(std::uint32_t id);
    void VolumeChanged(std::uint32_t volume);
    void HotkeysEnabledChanged(bool on);
    void OutputChanged(const std::string& name);
    void VirtualMicrophoneChanged(bool on);
    void OverlappingSoundsChanged(bool on);

private:
    class Object;
    std::unique_ptr<Object> object_;
    bool registered_ = false;
};

} // namespace jt6os
