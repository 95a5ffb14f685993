/*
 * Plays the source side of a single XDND drag. The constructor creates the window that stands for
 * the source; its id goes out in each message, and the target's replies and data requests come
 * back to it. Drop first fetches a server time, then claims the selection and sends the opening
 * messages. From there one event loop drives the rest, answering data requests as they arrive. One
 * deadline covers the time fetch and the loop together.
 */
#include "tests/support/x11/XdndSource.h"

#include <algorithm>

namespace jt6test {

namespace {

constexpr std::uint32_t kXdndVersion = 5;

} // namespace

XdndSource::XdndSource()
{
    // Without a connection source_ stays 0, which makes Connected() false and leaves the
    // destructor nothing to destroy.
    if (!x_.Connected())
        return;
    xcb_connection_t* c = x_.Get();
    source_ = xcb_generate_id(c);
    // XCB reads these values in ascending order of the mask bits, so override-redirect comes
    // before the event mask. Override-redirect keeps the window manager away from the window, and
    // ServerTime depends on the property events.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source_, x_.Root(), -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(c);
}

XdndSource::~XdndSource()
{
    // x_ is a member, so it is still alive here and closes only after this body has run.
    if (source_) {
        xcb_destroy_window(x_.Get(), source_);
        xcb_flush(x_.Get());
    }
}

std::uint32_t XdndSource::ServerTime(std::chrono::steady_clock::time_point deadline)
{
    const std::uint32_t property = x_.Atom("JT6_XDND_TIME");
    // Appending zero bytes leaves the property's contents alone, yet the server still reports a
    // PropertyNotify that carries its current time.
    xcb_change_property(x_.Get(), XCB_PROP_MODE_APPEND, source_, property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x_.Get());
    // Events that don't match are discarded, so this has to run before Drop sends anything whose
    // answer matters. A result of 0 means that the deadline passed.
    while (XcbEvent event = x_.NextEvent(deadline)) {
        // The top bit of response_type marks events made by SendEvent; the mask removes it so that
        // both kinds compare equal.
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == source_ && notify->atom == property)
            return notify->time;
    }
    return 0;
}

void XdndSource::SendToTarget(std::uint32_t target, std::uint32_t type, std::uint32_t d1, std::uint32_t d2,
                              std::uint32_t d3, std::uint32_t d4)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = type;
    message.data.data32[0] = source_;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    message.data.data32[4] = d4;
    // With an empty event mask the server delivers the message to the client that created the
    // target window, whatever events that client selected.
    xcb_send_event(x_.Get(), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x_.Get());
}

void XdndSource::AnswerSelectionRequest(const xcb_selection_request_event_t& request, const std::string& uriList)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // A property of None tells the requestor that the conversion was refused. It stays so for each
    // target other than text/uri-list.
    notify.property = XCB_NONE;
    if (request.target == x_.Atom("text/uri-list")) {
        // A requestor may leave the property as None; the target atom then serves as the property
        // name.
        const std::uint32_t property = request.property != XCB_NONE ? request.property : request.target;
        // The data must be in place before the notify goes out, because the requestor reads the
        // property on receiving it.
        xcb_change_property(x_.Get(), XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            std::uint32_t(uriList.size()), uriList.data());
        notify.property = property;
    }
    xcb_send_event(x_.Get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(x_.Get());
}

std::string XdndSource::Drop(std::uint32_t target, int rootX, int rootY, const std::vector<std::string>& uris,
                             std::chrono::milliseconds timeout)
{
    if (!Connected())
        return "no X connection";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::vector<std::uint32_t> aware = x_.Values32(target, x_.Atom("XdndAware"));
    if (aware.empty())
        return "the window takes no drops (no XdndAware)";
    // Both sides speak the lower version: a target announcing 4 gets 4, one announcing 6 gets 5.
    // XdndEnter carries it in the top byte, so 5 becomes 0x05000000.
    const std::uint32_t version = std::min(kXdndVersion, aware[0]);
    std::string uriList;
    for (const std::string& uri : uris)
        uriList += uri + "\r\n";

    const std::uint32_t time = ServerTime(deadline);
    if (time == 0)
        return "no server time";
    const std::uint32_t selection = x_.Atom("XdndSelection");
    // Ownership comes before XdndEnter so that the target can ask for the data at any point of the
    // drag. The same timestamp goes into the position and drop messages.
    xcb_set_selection_owner(x_.Get(), source_, selection, time);
    const std::uint32_t uriType = x_.Atom("text/uri-list");
    const std::uint32_t status = x_.Atom("XdndStatus");
    const std::uint32_t finished = x_.Atom("XdndFinished");
    SendToTarget(target, x_.Atom("XdndEnter"), version << 24, uriType, 0, 0);
    // The point is packed with x in the high and y in the low 16 bits: (300, 200) becomes
    // 0x012C00C8. The mask stops the sign bits of a negative y from overwriting x.
    SendToTarget(target, x_.Atom("XdndPosition"), 0, (std::uint32_t(rootX) << 16) | std::uint32_t(rootY & 0xFFFF), time,
                 x_.Atom("XdndActionCopy"));

    bool dropped = false;
    while (XcbEvent event = x_.NextEvent(deadline)) {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            AnswerSelectionRequest(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()), uriList);
            continue;
        }
        if (type != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        // Bit 0 of the second word says whether the target accepts. Once the drop is sent, further
        // status messages are ignored, so XdndDrop goes out at most once.
        if (message->type == status && !dropped) {
            if (!(message->data.data32[1] & 1)) {
                SendToTarget(target, x_.Atom("XdndLeave"), 0, 0, 0, 0);
                return "the window refused the drag";
            }
            SendToTarget(target, x_.Atom("XdndDrop"), 0, time, 0, 0);
            dropped = true;
        } else if (message->type == finished) {
            // Version 5 says whether the target took the drop.
            if (version >= 5 && !(message->data.data32[1] & 1))
                return "the window did not take the drop";
            // Below version 5 the flag isn't checked, and XdndFinished alone counts as success.
            return {};
        }
    }
    return dropped ? "the drop did not finish in time" : "the window did not answer the drag";
}

} // namespace jt6test
