/*
 * Reads window state from the X server and waits for it to change, all over the one connection x_.
 * The wait methods select the events that accompany a change and then hand a condition to
 * WaitFor(), which asks the server again after each event instead of interpreting the event.
 * Selecting replaces the earlier mask, so WaitActive() and WaitOnScreen() override each other's
 * choice on the root window.
 */
#include "tests/support/x11/XProbe.h"

#include <algorithm>

namespace jt6test {

std::vector<std::uint32_t> XProbe::WindowsProperty(std::uint32_t window, const char* property)
{
    return x_.Values32(window, x_.Atom(property));
}

bool XProbe::IsMapped(std::uint32_t window)
{
    const XcbReply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x_.Get(), xcb_get_window_attributes(x_.Get(), window), nullptr));
    // Viewable is stricter than mapped: a mapped window with an unmapped ancestor gives false.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool XProbe::HasState(std::uint32_t window, const char* stateAtom)
{
    const std::vector<std::uint32_t> states = WindowsProperty(window, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), x_.Atom(stateAtom)) != states.end();
}

std::vector<std::uint32_t> XProbe::Stacking() { return WindowsProperty(x_.Root(), "_NET_CLIENT_LIST_STACKING"); }

std::uint32_t XProbe::ActiveWindow()
{
    const std::vector<std::uint32_t> active = WindowsProperty(x_.Root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

// Callers select events before coming here, so a change that falls between a check and the wait
// still leaves an event to wake on. When NextEvent() gives up, one last check decides the result.
// Events are consumed and dropped, whichever window they concern.
template <class Check>
bool XProbe::WaitFor(std::chrono::milliseconds timeout, Check check)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check())
        if (!x_.NextEvent(deadline))
            return check();
    return true;
}

bool XProbe::WaitMapped(std::uint32_t window, bool mapped, std::chrono::milliseconds timeout)
{
    x_.SelectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return WaitFor(timeout, [&] { return IsMapped(window) == mapped; });
}

bool XProbe::WaitState(std::uint32_t window, const char* stateAtom, bool present, std::chrono::milliseconds timeout)
{
    x_.SelectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return WaitFor(timeout, [&] { return HasState(window, stateAtom) == present; });
}

bool XProbe::WaitActive(std::uint32_t window, std::chrono::milliseconds timeout)
{
    x_.SelectEvents(x_.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    return WaitFor(timeout, [&] { return ActiveWindow() == window; });
}

std::uint32_t XProbe::OpenWindow(const std::string& title)
{
    xcb_connection_t* conn = x_.Get();
    const std::uint32_t window = xcb_generate_id(conn);
    // Asked for at creation, so the notification of the mapping below cannot be missed.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, x_.Root(), 0, 0, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    xcb_map_window(conn, window);
    xcb_flush(conn);
    return WaitFor(std::chrono::seconds(10), [&] { return IsMapped(window); }) ? window : 0;
}

XProbe::Rect XProbe::ScreenRect(std::uint32_t window)
{
    xcb_connection_t* conn = x_.Get();
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr));
    // Geometry positions are relative to the parent, which may be a window manager's frame, so the
    // window's own corner is translated to root coordinates. A window at 4,24 inside a borderless
    // frame at 100,50 gives 104,74.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, window, x_.Root(), 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return Rect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

// Pixels come row by row, so x,y within the area is at index y * width + x. The result is empty
// when the request fails or the size is unexpected; a 10 by 2 area must deliver 80 bytes.
std::vector<std::uint32_t> XProbe::Grab(const Rect& area)
{
    xcb_connection_t* conn = x_.Get();
    std::vector<std::uint32_t> pixels;
    const XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        conn,
        xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, x_.Root(), std::int16_t(area.x), std::int16_t(area.y),
                      std::uint16_t(area.width), std::uint16_t(area.height), ~0u),
        nullptr));
    // The test stack's screen is 24 bits deep, stored as 32-bit pixels.
    if (image && xcb_get_image_data_length(image.get()) == area.width * area.height * 4) {
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        pixels.reserve(std::size_t(area.width * area.height));
        // The top byte carries no colour at this depth and is cleared so that pixels compare
        // equal.
        for (int i = 0; i < area.width * area.height; ++i)
            pixels.push_back(data[i] & 0xFFFFFFu);
    }
    return pixels;
}

bool XProbe::NumLockOn()
{
    const XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(x_.Get(), xcb_query_pointer(x_.Get(), x_.Root()), nullptr));
    // Num Lock is read as modifier 2, its customary place in X keymaps; a failed query counts as
    // off.
    return pointer && (pointer->mask & XCB_MOD_MASK_2);
}

bool XProbe::WaitOnScreen(const std::function<bool()>& check, std::chrono::milliseconds timeout)
{
    // The check is repeated only after events: changes to the root's children or its properties.
    // Anything else is noticed at the time-out.
    x_.SelectEvents(x_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    return WaitFor(timeout, check);
}

} // namespace jt6test
