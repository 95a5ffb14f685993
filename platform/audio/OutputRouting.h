#pragma once

#include <string>
#include <vector>

namespace libQVAudio {

// One output of the sound server.
struct OutputDevice {
    std::string name;        // the server's sink name
    std::string description; // what the server shows the user
};

// Where the player's sounds go: the output, whether clips overlap, and the
// virtual microphone that carries them into other programs. Every call comes
// from the UI thread, as the player's own.
class IOutputRouting {
public:
    virtual ~IOutputRouting() = default;
    // The server's outputs as last seen, in the server's order, kept up to date while the
    // program runs; the virtual microphone's own devices are not listed. The first call
    // connects to the server if needed and may wait for the first list (bounded, ~250 ms).
    virtual std::vector<OutputDevice> Outputs() = 0;
    // "" = the system default. A chosen output that is missing plays to the default until it
    // returns (one log line, no error to the caller).
    virtual void SetOutput(const std::string& sinkName) = 0;
    virtual std::string Output() const = 0;
    // Off (default): a new clip silences the one that plays, as today. On: up to eight clips
    // sound at once, mixed with a limiter so the sum does not clip; StopPlayback stops all;
    // GetClipInfo describes the newest.
    virtual void SetOverlap(bool on) = 0;
    virtual bool Overlap() const = 0;
    // Creates (true) or removes (false) the input device "VELKOR JT6 Mic" that carries the
    // board's sounds mixed with the user's default microphone. False, logged, when the server
    // refuses.
    [[nodiscard]] virtual bool SetVirtualMicrophone(bool on) = 0;
    virtual bool VirtualMicrophone() const = 0;
};

} // namespace libQVAudio
