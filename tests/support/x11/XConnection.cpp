/*
 * Wraps one xcb connection for blocking queries and timed waits for events. Atom() and Values32()
 * each send a request and wait for its reply, while SelectEvents() only sends. Events chosen there
 * come out of NextEvent(), so select them before waiting.
 */
#include "tests/support/x11/XConnection.h"

#include <cstring>
#include <poll.h>

namespace jt6test {

XConnection::XConnection()
{
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object has to be released as well.
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
}

XConnection::~XConnection()
{
    if (conn_)
        xcb_disconnect(conn_);
}

std::uint32_t XConnection::Atom(const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

void XConnection::SelectEvents(std::uint32_t window, std::uint32_t mask)
{
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn_);
}

std::vector<std::uint32_t> XConnection::Values32(std::uint32_t window, std::uint32_t property)
{
    std::vector<std::uint32_t> values;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes, so a 12-byte property yields 3 values.
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

XcbEvent XConnection::NextEvent(std::chrono::steady_clock::time_point deadline, int wakeFd)
{
    for (;;) {
        // Look in xcb's queue before sleeping: reading a reply may already have taken events off
        // the socket, and poll would not report those.
        if (xcb_generic_event_t* event = xcb_poll_for_event(conn_))
            return XcbEvent(event);
        if (xcb_connection_has_error(conn_))
            return nullptr;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remainder is cut to whole milliseconds, so 0.9 ms left already counts as the
        // deadline.
        if (left.count() <= 0)
            return nullptr;
        // Requests still buffered would otherwise never be answered.
        xcb_flush(conn_);
        pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, wakeFd >= 0 ? 2 : 1, int(left.count())) <= 0 || (fds[1].revents & POLLIN))
            return nullptr;
    }
}

} // namespace jt6test
