// Another X client for the hotkey tests: it takes the keyboard focus with a
// window of its own, or grabs key combinations first. Reads one command per
// line on stdin and answers one line on stdout:
//   focus                      maps a window and gives it the focus -> "focused"
//   grab <keysym> <mask> all   grabs the combination with every NumLock and
//                              CapsLock state -> "ok" or "fail" (all or none)
//   grab <keysym> <mask> one   grabs exactly <mask> -> "ok" or "fail"
//   ungrab <keysym>            releases this client's grabs of the key -> "ok"
// Exits when stdin closes; its grabs go with its connection.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kNumLock = XCB_MOD_MASK_2;

struct Peer {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t* symbols = nullptr;

    void Sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_keycode_t Keycode(xcb_keysym_t keysym)
    {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        free(codes);
        return code;
    }

    bool Focus()
    {
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            free(event);
            if (mapped)
                break;
        }
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const bool focused = focus && focus->focus == window;
        free(focus);
        return focused;
    }

    bool Grab(xcb_keysym_t keysym, uint16_t mask, bool allLockStates)
    {
        const xcb_keycode_t keycode = Keycode(keysym);
        if (!keycode)
            return false;
        std::vector<uint16_t> masks{mask};
        if (allLockStates)
            masks = {mask, uint16_t(mask | XCB_MOD_MASK_LOCK), uint16_t(mask | kNumLock),
                     uint16_t(mask | kNumLock | XCB_MOD_MASK_LOCK)};
        std::vector<xcb_void_cookie_t> cookies;
        for (uint16_t m : masks)
            cookies.push_back(
                xcb_grab_key_checked(connection, 0, root, m, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool all = true;
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                all = false;
                free(error);
            }
        }
        if (!all) {
            xcb_ungrab_key(connection, keycode, root, XCB_MOD_MASK_ANY);
            Sync();
        }
        return all;
    }

    void Ungrab(xcb_keysym_t keysym)
    {
        xcb_ungrab_key(connection, Keycode(keysym), root, XCB_MOD_MASK_ANY);
        Sync();
    }
};

} // namespace

int main()
{
    Peer peer;
    peer.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(peer.connection)) {
        std::fprintf(stderr, "hotkey peer: cannot open the display\n");
        return 1;
    }
    peer.root = xcb_setup_roots_iterator(xcb_get_setup(peer.connection)).data->root;
    peer.symbols = xcb_key_symbols_alloc(peer.connection);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string answer = "error";
        if (command == "focus") {
            answer = peer.Focus() ? "focused" : "unfocused";
        } else if (command == "grab") {
            unsigned keysym = 0, mask = 0;
            std::string variants;
            in >> std::hex >> keysym >> std::dec >> mask >> variants;
            answer = peer.Grab(keysym, uint16_t(mask), variants == "all") ? "ok" : "fail";
        } else if (command == "ungrab") {
            unsigned keysym = 0;
            in >> std::hex >> keysym;
            peer.Ungrab(keysym);
            answer = "ok";
        }
        std::cout << answer << std::endl;
    }
    xcb_key_symbols_free(peer.symbols);
    xcb_disconnect(peer.connection);
    return 0;
}
