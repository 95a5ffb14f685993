/*
 * Reads window state from the X server and waits for it to change. A wait first selects the events
 * that can announce the change, then waitFor alternates between checking the state and sleeping in
 * nextEvent. Events serve only as wake-ups: their content is thrown away and the state is asked
 * anew from the server. Apart from ok(), the methods use the connection without testing it, so
 * ok() must be true before they are called.
 */
#include "tests/e2e/support/XProbe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>

XProbe::XProbe()
{
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn_)) {
        // xcb_connect returns an object even when it fails, and that object still has to be
        // released. The null pointer left behind is what ok() reports.
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // xcb_connect filled in the screen number from the display name; the iterator starts at screen
    // 0 and is stepped on to that one.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
}

XProbe::~XProbe()
{
    if (conn_)
        xcb_disconnect(conn_);
}

std::uint32_t XProbe::atom(const char* name)
{
    // The 0 for only_if_exists has the server create an unknown atom, so a name not used before
    // still gets a valid id.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

std::vector<std::uint32_t> XProbe::windowsProperty(std::uint32_t window, const char* property)
{
    std::vector<std::uint32_t> values;
    // The length is counted in 32-bit units, so at most 4096 values are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    // A property that is not set comes back with format 0 and so gives an empty list, as does a
    // window that no longer exists.
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes, so 12 bytes make 3 values. They are copied because the reply is
        // freed below.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void XProbe::watch(std::uint32_t window, std::uint32_t eventMask)
{
    // This replaces the mask this connection had on the window, so a later wait on the same window
    // drops events selected earlier.
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &eventMask);
    xcb_flush(conn_);
}

bool XProbe::isMapped(std::uint32_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, window), nullptr);
    // Viewable means that the window and its ancestors are mapped. A destroyed window gives no
    // reply and counts as not mapped.
    const bool mapped = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return mapped;
}

bool XProbe::hasState(std::uint32_t window, const char* stateAtom)
{
    const std::vector<std::uint32_t> states = windowsProperty(window, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), atom(stateAtom)) != states.end();
}

std::vector<std::uint32_t> XProbe::stacking() { return windowsProperty(root_, "_NET_CLIENT_LIST_STACKING"); }

std::uint32_t XProbe::activeWindow()
{
    const std::vector<std::uint32_t> active = windowsProperty(root_, "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

bool XProbe::nextEvent(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Asked before poll() because xcb may have read events into its own queue while fetching a
        // reply; the socket would then look idle. The loop repeats because readable data need not
        // be a complete event.
        if (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
            std::free(event);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd pfd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        if (poll(&pfd, 1, int(left.count())) <= 0)
            return false;
    }
}

// Defined here and not in the header, so it can be used only within this source file.
template <class Check>
bool XProbe::waitFor(std::chrono::milliseconds timeout, Check check)
{
    // Fixed once, so a stream of unrelated events cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check())
        if (!nextEvent(deadline))
            return check();
    return true;
}

bool XProbe::waitMapped(std::uint32_t window, bool mapped, std::chrono::milliseconds timeout)
{
    watch(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return waitFor(timeout, [&] { return isMapped(window) == mapped; });
}

bool XProbe::waitState(std::uint32_t window, const char* stateAtom, bool present, std::chrono::milliseconds timeout)
{
    // Selected before the first check; the other way round, a change between the two would go
    // unnoticed until the time-out.
    watch(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return waitFor(timeout, [&] { return hasState(window, stateAtom) == present; });
}

bool XProbe::waitActive(std::uint32_t window, std::chrono::milliseconds timeout)
{
    // The active window is a property of the root window, so the events are selected there and not
    // on the window asked about.
    watch(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    return waitFor(timeout, [&] { return activeWindow() == window; });
}

std::uint32_t XProbe::openWindow(const std::string& title)
{
    const std::uint32_t window = xcb_generate_id(conn_);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The event mask is given at creation, so the mapping below cannot happen unannounced.
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    xcb_map_window(conn_, window);
    xcb_flush(conn_);
    // The id is returned even when the window is not mapped within 10 s. The window lasts until
    // this connection closes.
    waitFor(std::chrono::seconds(10), [&] { return isMapped(window); });
    return window;
}

XProbe::Rect XProbe::rect(std::uint32_t window)
{
    Rect r;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr);
    // The geometry's own x and y are relative to the parent, which may be a window manager's
    // frame. Translating the window's point (0, 0) to the root gives the screen position instead.
    xcb_translate_coordinates_reply_t* origin =
        xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr);
    if (geometry && origin)
        r = Rect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    std::free(geometry);
    std::free(origin);
    return r;
}

std::vector<std::uint32_t> XProbe::grab(const Rect& area)
{
    std::vector<std::uint32_t> pixels;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        conn_,
        xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(area.x), std::int16_t(area.y),
                      std::uint16_t(area.width), std::uint16_t(area.height), ~0u),
        nullptr);
    // The test stack's screen is 24 bits deep, stored as 32-bit pixels.
    if (image && xcb_get_image_data_length(image) == area.width * area.height * 4) {
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        pixels.reserve(std::size_t(area.width * area.height));
        // The top byte of a pixel is padding, so it is masked off to make colours comparable.
        for (int i = 0; i < area.width * area.height; ++i)
            pixels.push_back(data[i] & 0xFFFFFFu);
    }
    std::free(image);
    return pixels;
}

bool XProbe::numLockOn()
{
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr);
    const bool on = pointer && (pointer->mask & XCB_MOD_MASK_2);
    std::free(pointer);
    return on;
}

bool XProbe::waitOnScreen(const std::function<bool()>& check, std::chrono::milliseconds timeout)
{
    // Substructure events on the root report its direct children appearing, moving or going;
    // property events report changes to the root's own properties, such as the window lists.
    watch(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    return waitFor(timeout, check);
}
