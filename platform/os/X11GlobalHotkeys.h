#pragma once

#include "platform/os/IGlobalHotkeys.h"
#include "platform/os/X11Session.h"

#include <memory>

namespace jt6os {

// Global hotkeys as passive key grabs on the root window of Qt's X11
// connection. A combination is grabbed once for each keycode that carries its
// keysym and once for each state of NumLock and CapsLock, so the lock keys do
// not stop it; the keys that only exist with NumLock on (the keypad digits
// and decimal point) are grabbed with NumLock set only. A KeyPress of a grab
// reaches the sink from Qt's native event filter; a change of the keyboard
// mapping moves the grabs to the keys that carry the keysyms now.
class X11GlobalHotkeys final : public IGlobalHotkeys {
public:
    X11GlobalHotkeys(const X11Session& session, HotkeySink sink);
    ~X11GlobalHotkeys() override;

    X11GlobalHotkeys(const X11GlobalHotkeys&) = delete;
    X11GlobalHotkeys& operator=(const X11GlobalHotkeys&) = delete;

    bool Available() const override { return true; }
    [[nodiscard]] bool Register(int id, uint32_t modifiers, uint32_t virtualKey) override;
    [[nodiscard]] bool Unregister(int id) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace jt6os
