// Presses keys in a KWin Wayland session through KWin's fake-input protocol,
// which reaches global shortcuts as a real keyboard does (XTest events reach
// X clients only). KWin serves the protocol to a client whose executable has
// a desktop file with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input.
//
// usage: jt6_wayland_keys COMBO...   a combo is evdev key codes joined by
// '+' ("29+63" is Ctrl+F5); its keys go down in order and up in reverse.
// Exits 0 once KWin has handled every key, 1 on an error.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

org_kde_kwin_fake_input* g_fakeInput = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        g_fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

bool ParseCombo(const char* text, std::vector<uint32_t>& keys)
{
    std::string combo(text);
    size_t start = 0;
    while (start <= combo.size()) {
        const size_t end = combo.find('+', start);
        const std::string part = combo.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* rest = nullptr;
        const unsigned long key = std::strtoul(part.c_str(), &rest, 10);
        if (part.empty() || *rest != '\0' || key == 0 || key > 767)
            return false;
        keys.push_back(uint32_t(key));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<uint32_t>> combos;
    for (int i = 1; i < argc; ++i) {
        std::vector<uint32_t> keys;
        if (!ParseCombo(argv[i], keys)) {
            std::fprintf(stderr, "jt6_wayland_keys: not a combination of evdev key codes: %s\n", argv[i]);
            return 1;
        }
        combos.push_back(keys);
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "jt6_wayland_keys: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(display);
    if (!g_fakeInput) {
        std::fprintf(stderr, "jt6_wayland_keys: the compositor offers no org_kde_kwin_fake_input (version 4)\n");
        wl_display_disconnect(display);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(g_fakeInput, "jt6 tests", "presses keys for the end-to-end tests");
    constexpr uint32_t kReleased = 0, kPressed = 1;
    for (const std::vector<uint32_t>& keys : combos) {
        for (uint32_t key : keys)
            org_kde_kwin_fake_input_keyboard_key(g_fakeInput, key, kPressed);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            org_kde_kwin_fake_input_keyboard_key(g_fakeInput, *it, kReleased);
    }
    // One round trip: KWin has handled the requests before it answers.
    const bool ok = wl_display_roundtrip(display) >= 0;
    org_kde_kwin_fake_input_destroy(g_fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return ok ? 0 : 1;
}
