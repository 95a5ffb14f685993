#include "platform/os/KeyboardLayout.h"

#include "platform/os/VirtualKeys.h"
#include "platform/os/X11Session.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace jt6os {
namespace {

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// The character of a keysym that stands for one: Latin-1 keysyms are their
// code point, 0x01000000 + U is U+U; 0 for function keys and the rest.
char32_t CharacterOfKeysym(xcb_keysym_t keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return char32_t(keysym);
    if (keysym >= 0x01000100 && keysym <= 0x0110ffff)
        return char32_t(keysym - 0x01000000);
    return 0;
}

// The unshifted character of the key that carries the virtual key's keysym.
char32_t CharacterFromX11(const X11Session& session, uint32_t keysym)
{
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols(xcb_key_symbols_alloc(session.connection));
    if (!symbols)
        return 0;
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols.get(), keysym);
    if (!keycodes)
        return 0;
    const xcb_keycode_t keycode = keycodes[0];
    free(keycodes);
    if (keycode == XCB_NO_SYMBOL)
        return 0;
    return CharacterOfKeysym(xcb_key_symbols_get_keysym(symbols.get(), keycode, 0));
}

} // namespace

std::string KeyboardCharacterForVirtualKey(uint32_t virtualKey)
{
    const char us = UsCharacterForVirtualKey(virtualKey);
    if (us == 0)
        return {};
    char32_t character = char32_t(us);
    X11Session session;
    // The keypad's keys carry the same character on every layout.
    if (virtualKey != vk::Subtract && virtualKey != vk::Divide && CurrentX11Session(session))
        character = CharacterFromX11(session, KeysymForVirtualKey(virtualKey));
    std::string text;
    if (character != 0)
        AppendUtf8(text, character);
    return text;
}

} // namespace jt6os
