#pragma once

#include "tests/support/x11/XConnection.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace jt6test {

// Drops files on a window as a file manager does, over the XDND protocol
// (version 5): a source window of this connection owns XdndSelection, sends
// XdndEnter, XdndPosition and XdndDrop to the target, hands it the
// text/uri-list it asks for, and waits for XdndFinished. xdotool has no drag
// and drop, hence this client.
class XdndSource {
public:
    XdndSource();
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    [[nodiscard]] bool Connected() const { return x_.Connected() && source_ != 0; }

    // Drops `uris` ("file:///..." each) at the screen point (rootX, rootY) on
    // the top-level window `target`. Empty when the target took the drop and
    // finished it within `timeout`, else what went wrong.
    [[nodiscard]] std::string Drop(std::uint32_t target, int rootX, int rootY, const std::vector<std::string>& uris,
                                   std::chrono::milliseconds timeout);

private:
    // A server timestamp, from a property change on the source window.
    std::uint32_t ServerTime(std::chrono::steady_clock::time_point deadline);
    void SendToTarget(std::uint32_t target, std::uint32_t type, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3,
                      std::uint32_t d4);
    void AnswerSelectionRequest(const xcb_selection_request_event_t& request, const std::string& uriList);

    XConnection x_;
    std::uint32_t source_ = 0;
};

} // namespace jt6test
