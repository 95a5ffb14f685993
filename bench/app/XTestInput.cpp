/*
 * Injects pointer and key events through XTest and makes each step settle before the next. Clicks
 * and key taps share one press and release path, which takes its time stamp just before the press
 * is queued. Moves and that path end in a server round trip, so a later query sees their effect.
 * Callers check Ready() before they inject.
 */
#include "bench/app/XTestInput.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace jt6bench {

namespace {
constexpr std::uint32_t kNumLock = 0xff7f;
}

XTestInput::XTestInput(jt6test::XConnection& x) : x_(x)
{
    if (!x_.Connected())
        return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x_.Get(), &xcb_test_id);
    symbols_ = xcb_key_symbols_alloc(x_.Get());
    ready_ = ext && ext->present && symbols_;
}

XTestInput::~XTestInput()
{
    if (symbols_)
        xcb_key_symbols_free(symbols_);
}

// The server answers a connection's requests in order, so this reply, thrown away unread, proves
// the earlier ones were handled.
void XTestInput::Sync() { std::free(xcb_get_input_focus_reply(x_.Get(), xcb_get_input_focus(x_.Get()), nullptr)); }

bool XTestInput::ToScreen(std::uint32_t window, int& x, int& y)
{
    jt6test::XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        x_.Get(), xcb_translate_coordinates(x_.Get(), window, x_.Root(), std::int16_t(x), std::int16_t(y)), nullptr));
    if (!reply)
        return false;
    x = reply->dst_x;
    y = reply->dst_y;
    return true;
}

void XTestInput::MoveTo(int x, int y)
{
    xcb_test_fake_input(x_.Get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x_.Root(), std::int16_t(x), std::int16_t(y),
                        0);
    Sync();
}

std::chrono::steady_clock::time_point XTestInput::Send(std::uint8_t pressType, std::uint8_t releaseType,
                                                       std::uint8_t detail)
{
    const auto at = std::chrono::steady_clock::now();
    xcb_test_fake_input(x_.Get(), pressType, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Flushed alone, so the press leaves right after `at` was taken and doesn't wait in the buffer
    // for the release.
    xcb_flush(x_.Get());
    xcb_test_fake_input(x_.Get(), releaseType, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
    return at;
}

std::chrono::steady_clock::time_point XTestInput::Click() { return Send(XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE, 1); }

std::chrono::steady_clock::time_point XTestInput::Tap(std::uint32_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    // Keycode 0 stands for no key, whether the lookup gave no list or an empty one.
    if (code == 0)
        return {};
    return Send(XCB_KEY_PRESS, XCB_KEY_RELEASE, code);
}

bool XTestInput::EnsureNumLock()
{
    const auto locked = [&] {
        jt6test::XcbReply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(x_.Get(), xcb_query_pointer(x_.Get(), x_.Root()), nullptr));
        // Reads NumLock as the Mod2 bit; a failed query counts as off.
        return reply && (reply->mask & XCB_MOD_MASK_2) != 0;
    };
    if (locked())
        return true;
    Tap(kNumLock);
    return locked();
}

} // namespace jt6bench
