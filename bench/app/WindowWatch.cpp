/*
 * Waits on an X connection until a top-level window with a given process id and title is viewable,
 * and returns its id. The constructor asks the root window for news of its children; waitForShown
 * follows those created there and tests them with isShown when an event suggests a change.
 * Candidates are windows whose creation event is read during the call, so the object must exist
 * before the program starts.
 */
#include "bench/app/WindowWatch.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace jt6bench {

namespace {

// xcb hands out replies and events from malloc, and the caller has to free them.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

WindowWatch::WindowWatch()
{
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, and that too must be disconnected; conn_
    // then stays null.
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    netWmPid_ = atom("_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; without the flush this one could still be unsent when the program
    // creates its window.
    xcb_flush(conn_);
}

WindowWatch::~WindowWatch()
{
    if (conn_)
        xcb_disconnect(conn_);
}

std::uint32_t WindowWatch::atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

void WindowWatch::follow(std::uint32_t window)
{
    // Its own mapping, its property changes (name, pid) and its becoming
    // viewable (which a window manager's inner frame windows, mapped last,
    // would not announce to us otherwise) from now on; what happened before is
    // read by isShown right after.
    const std::uint32_t mask =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
    candidates_.insert(window);
}

bool WindowWatch::isShown(std::uint32_t window, int pid, const std::string& title)
{
    // Three requests in one round trip.
    const auto nameCookie = xcb_get_property(conn_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    const auto pidCookie = xcb_get_property(conn_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1);
    const auto attrCookie = xcb_get_window_attributes(conn_, window);
    Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(conn_, nameCookie, nullptr));
    Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(conn_, pidCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attr(xcb_get_window_attributes_reply(conn_, attrCookie, nullptr));
    // A missing reply means the request failed, as for a window already destroyed. Viewable asks
    // more than mapped: the window's ancestors must be mapped as well.
    if (!name || !owner || !attr || attr->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    // One CARDINAL is 4 bytes in format 32; an unset property has format 0 and is turned away
    // before its value is read.
    if (owner->format != 32 || xcb_get_property_value_length(owner.get()) != 4
        || *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) != std::uint32_t(pid))
        return false;
    // The property's bytes need not end in a zero, so the length bounds the string.
    const auto* text = static_cast<const char*>(xcb_get_property_value(name.get()));
    return name->format == 8 && std::string(text, std::size_t(xcb_get_property_value_length(name.get()))) == title;
}

std::uint32_t WindowWatch::waitForShown(int pid, const std::string& title, int exitFd,
                                        std::chrono::steady_clock::time_point deadline)
{
    std::uint32_t shown = 0;
    while (!shown) {
        xcb_generic_event_t* raw = xcb_poll_for_event(conn_);
        if (!raw) {
            if (xcb_connection_has_error(conn_))
                break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            // Reached with no event queued, so events already here are handled before an exit or
            // the deadline counts. A negative exitFd is left out of the poll, and its revents stay
            // 0.
            pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {exitFd, POLLIN, 0}};
            if (::poll(fds, exitFd >= 0 ? 2 : 1, int(left.count())) <= 0 || (fds[1].revents & POLLIN))
                break;
            continue;
        }
        Reply<xcb_generic_event_t> event(raw);
        // The top bit marks events sent by a client with SendEvent; the rest is the type.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(raw);
            if (e->parent != root_)
                break;
            // Follow first, then look: in the other order a change between the two would go
            // unnoticed.
            follow(e->window);
            if (isShown(e->window, pid, title))
                shown = e->window;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            // Title or pid may be set after the mapping. Windows of an earlier call can still send
            // events, as clearing candidates_ does not deselect them, so count() filters those
            // out.
            if (candidates_.count(e->window) && isShown(e->window, pid, title))
                shown = e->window;
            break;
        }
        case XCB_VISIBILITY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_visibility_notify_event_t*>(raw);
            if (candidates_.count(e->window) && isShown(e->window, pid, title))
                shown = e->window;
            break;
        }
        case XCB_MAP_NOTIFY:
            // A window of ours or a window manager's frame around one: a
            // followed window may have become viewable.
            for (std::uint32_t w : candidates_)
                if (isShown(w, pid, title)) {
                    shown = w;
                    break;
                }
            break;
        case XCB_DESTROY_NOTIFY:
            // The server may give a destroyed window's id to a new one.
            candidates_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(raw)->window);
            break;
        default: break; // errors for windows that went away before they were followed, other notifications
        }
    }
    candidates_.clear();
    return shown;
}

} // namespace jt6bench
