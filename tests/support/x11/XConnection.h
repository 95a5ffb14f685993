#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace jt6test {

// xcb hands out replies and events in malloc'd blocks that the caller frees.
struct FreeXcbBlock {
    void operator()(void* block) const { std::free(block); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeXcbBlock>;
using XcbEvent = std::unique_ptr<xcb_generic_event_t, FreeXcbBlock>;

// A connection of a test's or a benchmark's own to the X server of $DISPLAY,
// beside the program it watches. It waits for events on the connection's
// socket and never polls.
class XConnection {
public:
    // Connects to $DISPLAY; Connected() tells whether it could.
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    [[nodiscard]] bool Connected() const { return conn_ != nullptr; }
    xcb_connection_t* Get() const { return conn_; }
    // The root window of the default screen.
    std::uint32_t Root() const { return root_; }

    // The atom of `name`, made when the server has none yet; 0 when the request fails.
    [[nodiscard]] std::uint32_t Atom(const char* name);

    // Makes `mask` the events this connection receives from `window`
    // (replacing what it asked for before) and sends the request.
    void SelectEvents(std::uint32_t window, std::uint32_t mask);

    // The 32-bit values of a window property (windows, atoms, cardinals);
    // empty when the window has no such property or holds it in another format.
    std::vector<std::uint32_t> Values32(std::uint32_t window, std::uint32_t property);

    // The next event, waiting for it until `deadline`. Null at the deadline,
    // when the connection breaks, or when `wakeFd` (when it is not -1)
    // becomes readable before an event arrives.
    XcbEvent NextEvent(std::chrono::steady_clock::time_point deadline, int wakeFd = -1);

private:
    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
};

} // namespace jt6test
