#pragma once

#include "platform/os/IRemoteBoard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Calls the running instance's board over the session bus (see
// SessionBusService.h), for the command-line actions of a later start. Each
// call blocks until the instance answers; it needs no display and no
// application object.
namespace jt6os {

class SessionBusClient {
public:
    struct Reply {
        enum class Status {
            Ok,
            NotRunning, // no process owns the board's name (or there is no session bus)
            Failed,     // the instance answered with an error, or did not answer
        };
        Status status = Status::Ok;
        std::string errorName; // the D-Bus error name when Failed
        std::string message;   // its text
    };

    SessionBusClient();
    ~SessionBusClient();
    SessionBusClient(const SessionBusClient&) = delete;
    SessionBusClient& operator=(const SessionBusClient&) = delete;

    [[nodiscard]] Reply Play(std::string_view sound);
    [[nodiscard]] Reply Stop();
    [[nodiscard]] Reply SetVolume(std::uint32_t volume);
    [[nodiscard]] Reply LoadIntoKey(std::string_view sound, std::uint32_t key);
    [[nodiscard]] Reply ListSounds(std::vector<RemoteSound>& sounds);
    // Waits for the import, which may take far longer than the other calls.
    [[nodiscard]] Reply AddSound(std::string_view absolutePath, std::uint32_t& id);

private:
    std::string connectionName_;
};

} // namespace jt6os
