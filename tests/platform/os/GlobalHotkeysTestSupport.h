#pragma once

// Helpers for the tests that press keys on the test stack's X server.

#include "platform/os/GlobalHotkeys.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jt6test {

// X keysyms the tests name, written out so that they do not come from the
// table under test.
namespace keysym {
constexpr xcb_keysym_t F5 = 0xffc2, F6 = 0xffc3, F7 = 0xffc4, F8 = 0xffc5, F13 = 0xffca;
constexpr xcb_keysym_t KP3 = 0xffb3;
constexpr xcb_keysym_t Semicolon = 0x3b, Comma = 0x2c, Odiaeresis = 0xf6, OdiaeresisUpper = 0xd6;
} // namespace keysym

constexpr uint16_t kShiftMask = XCB_MOD_MASK_SHIFT, kLockMask = XCB_MOD_MASK_LOCK, kControlMask = XCB_MOD_MASK_CONTROL,
                   kNumLockMask = XCB_MOD_MASK_2;

// A QGuiApplication on the given Qt platform ("xcb", "offscreen").
std::unique_ptr<QGuiApplication> StartGuiApplication(const char* platform);

// A connection of the test's own to the X server: key lookups, lock state and
// keyboard-mapping changes that are undone when it goes away.
class X11TestDisplay {
public:
    X11TestDisplay();
    ~X11TestDisplay();
    X11TestDisplay(const X11TestDisplay&) = delete;
    X11TestDisplay& operator=(const X11TestDisplay&) = delete;

    bool Connected() const;
    // The first keycode that carries `keysym` in the current mapping; 0 if none.
    xcb_keycode_t Keycode(xcb_keysym_t keysym);
    // A keycode without any keysym; 0 if the mapping has none.
    xcb_keycode_t UnusedKeycode();
    // The modifier and lock state of the core keyboard.
    uint16_t ModifierState();
    // Gives `keycode` these keysyms (the rest of its columns empty) and returns
    // once the server has applied the change.
    bool SetKeysyms(xcb_keycode_t keycode, const std::vector<xcb_keysym_t>& keysyms);
    // Turns a lock (kNumLockMask with "Num_Lock", kLockMask with "Caps_Lock")
    // on or off by pressing its key when it is not in that state already.
    bool SetLock(uint16_t mask, const char* key, bool on);

private:
    struct Mapping {
        int perKeycode = 0;
        std::vector<xcb_keysym_t> keysyms; // perKeycode for each keycode from minKeycode
    };
    Mapping ReadMapping();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::map<xcb_keycode_t, std::vector<xcb_keysym_t>> changed_; // original keysyms
};

// Presses keys as xdotool names them ("ctrl+shift+F5", a keycode as "89")
// through XTEST, with whatever window has the focus; true when xdotool ran.
bool PressKeys(const std::string& keys);

// The other X client (the hotkey peer program) talking over its stdin/stdout.
class PeerClient {
public:
    PeerClient();
    ~PeerClient();
    bool Started() const { return started_; }
    // Sends one command line and returns the answer line ("" on failure).
    std::string Command(const std::string& command);

private:
    QProcess process_;
    bool started_ = false;
};

struct HotkeyHit {
    int id;
    uint32_t modifiers;
    uint32_t virtualKey;
    bool operator==(const HotkeyHit&) const = default;
};

// Collects what a hotkey service delivers.
class HotkeyRecorder {
public:
    jt6os::HotkeySink Sink();
    // Processes Qt events until `count` hits are in or `timeoutMs` passed.
    bool WaitFor(size_t count, int timeoutMs = 5000);
    const std::vector<HotkeyHit>& Hits() const { return hits_; }

private:
    std::vector<HotkeyHit> hits_;
    size_t wanted_ = 0;
    QEventLoop* loop_ = nullptr;
};

} // namespace jt6test
