#pragma once

#include "app/boardservices/OutputSettings.h"
#include "platform/audio/OutputRouting.h"

#include <functional>
#include <string>
#include <vector>

// The user's output choice (OutputSettings.h) and the audio engine's routing
// it drives: each change is applied to the routing when the player exists,
// stored in the settings file, and told to the listener; a player made later
// gets the stored choice from ApplyTo. The player is not made for the
// choice alone before the window has shown: Restore, called once the window
// is up, makes it only when the virtual microphone is to be there.
// UI thread only.
class COutputControl {
public:
    // The engine's routing; with `make`, the player is made first when there
    // is none yet. nullptr when there is no player or it has no routing.
    using RoutingSource = std::function<libQVAudio::IOutputRouting*(bool make)>;

    // Told of every change of one of the three, whatever made it.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnOutputChanged(const std::string& device) = 0;
        virtual void OnVirtualMicrophoneChanged(bool on) = 0;
        virtual void OnOverlapChanged(bool on) = 0;
    };

    // Reads the choice from the settings file at `settingsPath` (empty:
    // nothing is read or written).
    COutputControl(std::string settingsPath, RoutingSource routing);

    // The stored choice onto a new player's routing.
    void ApplyTo(libQVAudio::IOutputRouting& routing) const;
    // Start-up's last step: makes the virtual microphone when it was on.
    void Restore();

    // The outputs of the sound server in its order (none when no player can be made).
    std::vector<libQVAudio::OutputDevice> Outputs();
    const std::string& Output() const { return settings_.device; }
    // Whether the device is there (before the player is made: whether it will be).
    bool VirtualMicrophone() const;
    bool Overlap() const { return settings_.overlap; }

    // "" is the system default.
    void SetOutput(const std::string& device);
    // False (logged) when there is no player or the server refuses; the
    // choice then stays as it was.
    [[nodiscard]] bool SetVirtualMicrophone(bool on);
    void SetOverlap(bool on);

    // Borrowed; nullptr: nobody.
    void SetListener(IListener* listener) { listener_ = listener; }

private:
    std::string path_;
    RoutingSource routing_;
    OutputSettings settings_;
    IListener* listener_ = nullptr;
};
