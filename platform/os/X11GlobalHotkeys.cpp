#include "platform/os/X11GlobalHotkeys.h"

#include "platform/os/VirtualKeys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace jt6os {
namespace {

constexpr uint32_t kKnownModifiers = hotkey_mod::Alt | hotkey_mod::Control | hotkey_mod::Shift | hotkey_mod::Win;

// The eight core modifier bits; the rest of an event's state holds buttons
// and the keyboard group, which key grabs do not look at.
constexpr uint16_t kModifierBits = 0xff;

// Event codes inside the XKEYBOARD extension's one event number.
constexpr uint8_t kXkbNewKeyboardNotify = 0;
constexpr uint8_t kXkbMapNotify = 1;

// Keysyms that tell which ModN bit a modifier key sets.
constexpr xcb_keysym_t kKeysymAltL = 0xffe9;
constexpr xcb_keysym_t kKeysymAltR = 0xffea;
constexpr xcb_keysym_t kKeysymSuperL = 0xffeb;
constexpr xcb_keysym_t kKeysymSuperR = 0xffec;
constexpr xcb_keysym_t kKeysymNumLock = 0xff7f;

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbolsPtr = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

// The ModN masks the current modifier mapping gives Alt, Super and NumLock;
// 0 where no modifier carries the key.
struct ModifierMasks {
    uint16_t alt = 0;
    uint16_t super = 0;
    uint16_t numLock = 0;
};

struct Grab {
    xcb_keycode_t keycode;
    uint16_t mask;
    bool operator==(const Grab&) const = default;
};

struct Registration {
    uint32_t modifiers;
    uint32_t virtualKey;
    std::vector<Grab> grabs;
};

} // namespace

class X11GlobalHotkeys::Impl final : public QAbstractNativeEventFilter {
public:
    Impl(const X11Session& session, HotkeySink sink)
        : connection_(session.connection),
          root_(session.rootWindow),
          sink_(std::move(sink)),
          application_(QCoreApplication::instance())
    {
        xkbFirstEvent_ = XkbFirstEvent();
        LoadKeyboardMapping();
        application_->installNativeEventFilter(this);
    }

    ~Impl() override
    {
        // The connection closes with the application, taking the grabs along.
        if (!application_)
            return;
        application_->removeNativeEventFilter(this);
        for (const auto& [id, registration] : registrations_)
            Ungrab(registration.grabs);
        xcb_flush(connection_);
    }

    bool Register(int id, uint32_t modifiers, uint32_t virtualKey)
    {
        if (!application_ || registrations_.contains(id) || (modifiers & ~kKnownModifiers))
            return false;
        std::vector<Grab> grabs;
        if (!ComputeGrabs(modifiers, virtualKey, grabs) || HeldByAnotherId(grabs) || !GrabAll(grabs))
            return false;
        registrations_.emplace(id, Registration{modifiers, virtualKey, std::move(grabs)});
        return true;
    }

    bool Unregister(int id)
    {
        auto it = registrations_.find(id);
        if (it == registrations_.end())
            return false;
        if (application_) {
            Ungrab(it->second.grabs);
            // One round trip: the server has released the keys when this returns.
            free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        }
        registrations_.erase(it);
        return true;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        switch (type) {
        case XCB_KEY_PRESS: return OnKeyPress(*reinterpret_cast<xcb_key_press_event_t*>(event));
        case XCB_KEY_RELEASE: return OnKeyRelease(*reinterpret_cast<xcb_key_release_event_t*>(event));
        case XCB_MAPPING_NOTIFY: {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
            if (mapping->request != XCB_MAPPING_POINTER)
                OnMappingChanged();
            return false;
        }
        default:
            if (xkbFirstEvent_ && type == xkbFirstEvent_) {
                // Byte 1 of every XKEYBOARD event names its kind.
                const uint8_t xkbType = reinterpret_cast<const uint8_t*>(event)[1];
                if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify)
                    OnMappingChanged();
            }
            return false;
        }
    }

private:
    // The event number of the XKEYBOARD extension, which reports mapping
    // changes to the clients that use it (Qt does); 0 without it.
    uint8_t XkbFirstEvent() const
    {
        static constexpr char kName[] = "XKEYBOARD";
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(connection_, xcb_query_extension(connection_, sizeof kName - 1, kName), nullptr);
        const uint8_t firstEvent = reply && reply->present ? reply->first_event : 0;
        free(reply);
        return firstEvent;
    }

    void LoadKeyboardMapping()
    {
        symbols_.reset(xcb_key_symbols_alloc(connection_));
        masks_ = ModifierMasks{};
        if (!symbols_)
            return;
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
        if (!reply)
            return;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        // Shift, Lock and Control have fixed bits; Mod1..Mod5 are bits 3..7.
        for (int modifier = 3; modifier < 8; ++modifier) {
            const uint16_t mask = uint16_t(1u << modifier);
            for (int k = 0; k < perModifier; ++k) {
                const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
                if (keycode == 0)
                    continue;
                for (int column = 0; column < 4; ++column) {
                    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols_.get(), keycode, column);
                    if (keysym == kKeysymAltL || keysym == kKeysymAltR)
                        masks_.alt = masks_.alt ? masks_.alt : mask;
                    else if (keysym == kKeysymSuperL || keysym == kKeysymSuperR)
                        masks_.super = masks_.super ? masks_.super : mask;
                    else if (keysym == kKeysymNumLock)
                        masks_.numLock = masks_.numLock ? masks_.numLock : mask;
                }
            }
        }
        free(reply);
    }

    // The keycode and mask pairs that make up a combination under the current
    // mapping; false when the key or a modifier has no place on the keyboard.
    bool ComputeGrabs(uint32_t modifiers, uint32_t virtualKey, std::vector<Grab>& grabs) const
    {
        const uint32_t keysym = KeysymForVirtualKey(virtualKey);
        if (keysym == 0 || !symbols_)
            return false;
        uint16_t mask = 0;
        if (modifiers & hotkey_mod::Shift)
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers & hotkey_mod::Control)
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & hotkey_mod::Alt) {
            if (!masks_.alt)
                return false;
            mask |= masks_.alt;
        }
        if (modifiers & hotkey_mod::Win) {
            if (!masks_.super)
                return false;
            mask |= masks_.super;
        }

        const uint16_t num = masks_.numLock;
        std::vector<uint16_t> locks;
        if (IsNumLockKey(virtualKey) && num)
            locks = {num, uint16_t(num | XCB_MOD_MASK_LOCK)};
        else if (num)
            locks = {0, XCB_MOD_MASK_LOCK, num, uint16_t(num | XCB_MOD_MASK_LOCK)};
        else
            locks = {0, XCB_MOD_MASK_LOCK};

        xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols_.get(), keysym);
        if (!keycodes)
            return false;
        grabs.clear();
        for (const xcb_keycode_t* keycode = keycodes; *keycode != XCB_NO_SYMBOL; ++keycode) {
            for (uint16_t lock : locks) {
                const Grab grab{*keycode, uint16_t(mask | lock)};
                if (std::find(grabs.begin(), grabs.end(), grab) == grabs.end())
                    grabs.push_back(grab);
            }
        }
        free(keycodes);
        return !grabs.empty();
    }

    bool HeldByAnotherId(const std::vector<Grab>& grabs) const
    {
        for (const auto& [id, registration] : registrations_) {
            for (const Grab& grab : grabs) {
                if (std::find(registration.grabs.begin(), registration.grabs.end(), grab) != registration.grabs.end())
                    return true;
            }
        }
        return false;
    }

    // Grabs every pair or none: the server answers each grab, and when one is
    // refused (another client holds it) the ones already taken are released.
    bool GrabAll(const std::vector<Grab>& grabs)
    {
        std::vector<xcb_void_cookie_t> cookies;
        cookies.reserve(grabs.size());
        for (const Grab& grab : grabs) {
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, grab.mask, grab.keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
        std::vector<Grab> taken;
        for (size_t i = 0; i < cookies.size(); ++i) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookies[i]))
                free(error);
            else
                taken.push_back(grabs[i]);
        }
        if (taken.size() == grabs.size())
            return true;
        Ungrab(taken);
        xcb_flush(connection_);
        return false;
    }

    void Ungrab(const std::vector<Grab>& grabs)
    {
        for (const Grab& grab : grabs)
            xcb_ungrab_key(connection_, grab.keycode, root_, grab.mask);
    }

    const Registration* Find(xcb_keycode_t keycode, uint16_t state, int& id) const
    {
        const Grab pressed{keycode, uint16_t(state & kModifierBits)};
        for (const auto& [registeredId, registration] : registrations_) {
            if (std::find(registration.grabs.begin(), registration.grabs.end(), pressed) != registration.grabs.end()) {
                id = registeredId;
                return &registration;
            }
        }
        return nullptr;
    }

    bool OnKeyPress(const xcb_key_press_event_t& event)
    {
        if (event.event != root_)
            return false;
        int id = 0;
        const Registration* registration = Find(event.detail, event.state, id);
        if (!registration)
            return false;
        // The sink may unregister this very hotkey: hand it copies.
        const uint32_t modifiers = registration->modifiers;
        const uint32_t virtualKey = registration->virtualKey;
        if (sink_)
            sink_(id, modifiers, virtualKey);
        return true;
    }

    bool OnKeyRelease(const xcb_key_release_event_t& event)
    {
        if (event.event != root_)
            return false;
        for (const auto& [id, registration] : registrations_) {
            for (const Grab& grab : registration.grabs) {
                if (grab.keycode == event.detail)
                    return true;
            }
        }
        return false;
    }

    // Moves every registration to the keys that carry its keysym now; one
    // change is reported both as a core and as an XKEYBOARD event, and grabs
    // that stay the same are left alone. A registration whose key left the
    // keyboard keeps its id and waits for the next mapping change.
    void OnMappingChanged()
    {
        LoadKeyboardMapping();
        for (auto& [id, registration] : registrations_) {
            std::vector<Grab> grabs;
            const bool mapped = ComputeGrabs(registration.modifiers, registration.virtualKey, grabs);
            if (mapped && grabs == registration.grabs)
                continue;
            Ungrab(registration.grabs);
            registration.grabs.clear();
            if (mapped && !HeldByAnotherId(grabs) && GrabAll(grabs))
                registration.grabs = std::move(grabs);
        }
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    HotkeySink sink_;
    QPointer<QCoreApplication> application_;
    uint8_t xkbFirstEvent_ = 0;
    KeySymbolsPtr symbols_;
    ModifierMasks masks_;
    std::map<int, Registration> registrations_;
};

X11GlobalHotkeys::X11GlobalHotkeys(const X11Session& session, HotkeySink sink)
    : d(std::make_unique<Impl>(session, std::move(sink)))
{}

X11GlobalHotkeys::~X11GlobalHotkeys() = default;

bool X11GlobalHotkeys::Register(int id, uint32_t modifiers, uint32_t virtualKey)
{
    return d->Register(id, modifiers, virtualKey);
}

bool X11GlobalHotkeys::Unregister(int id) { return d->Unregister(id); }

} // namespace jt6os
