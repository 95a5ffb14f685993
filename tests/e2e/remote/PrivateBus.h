#pragma once

#include <string>
#include <vector>

namespace jt6test {

// A session bus of the test's own (dbus-daemon), so that the board's
// well-known name is free for the instance under test whatever else runs on
// the stack's bus. Stopped again with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return pid_ > 0; }
    // "DBUS_SESSION_BUS_ADDRESS=...", for the environment of what the test starts.
    std::string env() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }
    // `argv` run on this bus (through env(1)).
    std::vector<std::string> on(std::vector<std::string> argv) const;
    // A method call on the board's object with gdbus: its exit code, and
    // what it printed (errors included) in `output`.
    int callBoard(const std::string& method, const std::vector<std::string>& args, std::string* output = nullptr) const;

private:
    std::string address_;
    int pid_ = -1;
};

} // namespace jt6test
