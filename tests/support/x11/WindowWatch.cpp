#include "tests/support/x11/WindowWatch.h"

namespace jt6test {

WindowWatch::WindowWatch()
{
    if (!x_.Connected())
        return;
    netWmPid_ = x_.Atom("_NET_WM_PID");
    x_.SelectEvents(x_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void WindowWatch::Follow(std::uint32_t window)
{
    // Its own mapping, its property changes (name, pid) and its becoming
    // viewable (which a window manager's inner frame windows, mapped last,
    // would not announce to us otherwise) from now on; what happened before is
    // read by IsShown right after.
    const std::uint32_t mask =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(x_.Get(), window, XCB_CW_EVENT_MASK, &mask);
    candidates_.insert(window);
}

bool WindowWatch::IsShown(std::uint32_t window, int pid, const std::string& title)
{
    xcb_connection_t* conn = x_.Get();
    // Three requests in one round trip.
    const auto nameCookie = xcb_get_property(conn, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    const auto pidCookie = xcb_get_property(conn, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1);
    const auto attrCookie = xcb_get_window_attributes(conn, window);
    const XcbReply<xcb_get_property_reply_t> name(xcb_get_property_reply(conn, nameCookie, nullptr));
    const XcbReply<xcb_get_property_reply_t> owner(xcb_get_property_reply(conn, pidCookie, nullptr));
    const XcbReply<xcb_get_window_attributes_reply_t> attr(xcb_get_window_attributes_reply(conn, attrCookie, nullptr));
    if (!name || !owner || !attr || attr->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    if (owner->format != 32 || xcb_get_property_value_length(owner.get()) != 4
        || *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) != std::uint32_t(pid))
        return false;
    const auto* text = static_cast<const char*>(xcb_get_property_value(name.get()));
    return name->format == 8 && std::string(text, std::size_t(xcb_get_property_value_length(name.get()))) == title;
}

std::uint32_t WindowWatch::Shown(const xcb_generic_event_t& event, int pid, const std::string& title)
{
    switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (e.parent != x_.Root())
            return 0;
        Follow(e.window);
        return IsShown(e.window, pid, title) ? e.window : 0;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return candidates_.count(e.window) && IsShown(e.window, pid, title) ? e.window : 0;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_visibility_notify_event_t&>(event);
        return candidates_.count(e.window) && IsShown(e.window, pid, title) ? e.window : 0;
    }
    case XCB_MAP_NOTIFY:
        // A window of ours or a window manager's frame around one: a followed
        // window may have become viewable.
        for (std::uint32_t w : candidates_)
            if (IsShown(w, pid, title))
                return w;
        return 0;
    case XCB_DESTROY_NOTIFY:
        candidates_.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        return 0;
    default: return 0; // errors for windows that went away before they were followed, other notifications
    }
}

std::uint32_t WindowWatch::WaitForShown(int pid, const std::string& title, int exitFd,
                                        std::chrono::steady_clock::time_point deadline)
{
    std::uint32_t shown = 0;
    while (!shown) {
        const XcbEvent event = x_.NextEvent(deadline, exitFd);
        if (!event)
            break;
        shown = Shown(*event, pid, title);
    }
    candidates_.clear();
    return shown;
}

} // namespace jt6test
