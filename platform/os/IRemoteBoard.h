#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the session-bus service (SessionBusService.h) asks of the sound board
// it makes available to other programs of the user. The program implements
// it with its board; every call comes from the thread that runs the
// application's event loop.

namespace jt6os {

// The bus address of the board: well-known name, object path, interface.
inline constexpr std::string_view kBoardBusName = "com.velkor.jt6";
inline constexpr std::string_view kBoardObjectPath = "/com/velkor/jt6";
inline constexpr std::string_view kBoardInterface = "com.velkor.jt6.Board";

// Why a call failed; each has its own D-Bus error name (BoardErrorName).
enum class RemoteFailure {
    None,
    UnknownSound, // no sound has that id, resource name or caption
    Playback,     // the board could not play it
    NoDevice,     // no JT6 is connected
    InvalidArgs,  // a number out of range, a path that is not absolute
    SoundRefused, // a sound file that cannot be added (unreadable, no audio, too long)
};

// The result of a call: a failure carries the text the board gives for it.
struct RemoteResult {
    RemoteFailure failure = RemoteFailure::None;
    std::string message;

    static RemoteResult Ok() { return {}; }
    static RemoteResult Fail(RemoteFailure why, std::string text) { return {why, std::move(text)}; }
    explicit operator bool() const { return failure == RemoteFailure::None; }
};

// "com.velkor.jt6.Error.UnknownSound" and so on; the standard
// "org.freedesktop.DBus.Error.InvalidArgs" for a number out of range.
std::string BoardErrorName(RemoteFailure failure);

// One sound of ListSounds, in board order.
struct RemoteSound {
    std::uint32_t id = 0;
    std::string resourceName;
    std::string caption;        // the board's own (Chinese) caption
    std::string englishCaption; // empty when there is no translation
    std::string hotkey;         // the hotkey's text, empty when it has none
};

// One output of the sound server, for ListOutputs.
struct RemoteOutput {
    std::string name;        // the server's name, as the Output property takes it
    std::string description; // as the tray menu shows it
};

class IRemoteBoard {
public:
    virtual ~IRemoteBoard() = default;

    // `sound` is an id ("3602"), a resource name in any case or a caption.
    [[nodiscard]] virtual RemoteResult Play(std::string_view sound) = 0;
    virtual void Stop() = 0;
    virtual std::vector<RemoteSound> ListSounds() const = 0;
    // Checks a load of `sound` into device key 1..3 and gives the sound's
    // id; the service answers the caller before LoadIntoKey opens the
    // transfer window, which runs a loop of its own.
    [[nodiscard]] virtual RemoteResult PrepareKeyLoad(std::string_view sound, std::uint32_t key,
                                                      std::uint32_t& soundId) const = 0;
    virtual void LoadIntoKey(std::uint32_t soundId, std::uint32_t key) = 0;

    virtual std::uint32_t Volume() const = 0;
    // 0..100, as the volume slider: applied and saved.
    virtual void SetVolume(std::uint32_t volume) = 0;
    virtual bool HotkeysEnabled() const = 0;
    // As the hotkey switch: applied and saved.
    virtual void SetHotkeysEnabled(bool on) = 0;
    // The id of the sound that plays, 0 when none does.
    virtual std::uint32_t Playing() const = 0;

    // What AddSound gives: the new sound's id, or the failure.
    using AddSoundDone = std::function<void(RemoteResult result, std::uint32_t id)>;
    // Adds the sound file at the absolute `path` to the user's sounds as the
    // file dialog does; `done` runs on this thread once the import finished
    // (the board stays usable meanwhile).
    virtual void AddSound(std::string path, AddSoundDone done) = 0;
    // The sound server's outputs, in its order.
    virtual std::vector<RemoteOutput> ListOutputs() = 0;
    // The chosen output's name; empty for the system default.
    virtual std::string Output() const = 0;
    // As the tray menu's "Output": applied and saved. A name the server does
    // not have fails with InvalidArgs; empty chooses the system default.
    [[nodiscard]] virtual RemoteResult SetOutput(std::string_view name) = 0;
    virtual bool VirtualMicrophone() const = 0;
    // As the tray menu's item: applied and saved; Playback when the sound
    // server refuses.
    [[nodiscard]] virtual RemoteResult SetVirtualMicrophone(bool on) = 0;
    virtual bool OverlappingSounds() const = 0;
    virtual void SetOverlappingSounds(bool on) = 0;
};

} // namespace jt6os
