/*
 * Tracks whether the screen's compositor selection has an owner and tells subscribers when that
 * changes. The constructor opens a private X connection, asks for XFixes events on the selection,
 * reads the current owner and then lets a socket notifier drive OnReadable, which turns events
 * into the active flag. If a setup step fails, no notifier is made and the flag stays false.
 */
#include "platform/ui/qt/QtCompositorWatch.h"

#include "platform/ui/UiLog.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace SOUI::qt {

namespace {

// Walks the setup's screen list to entry `number`, counted from 0; nullptr when the list is
// shorter.
xcb_screen_t* ScreenOf(xcb_connection_t* c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem && number > 0; --number)
        xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

} // namespace

CompositorWatch::CompositorWatch()
{
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    xcb_screen_t* screen = conn_ && !xcb_connection_has_error(conn_) ? ScreenOf(conn_, screenNumber) : nullptr;
    const xcb_query_extension_reply_t* xfixes = screen ? xcb_get_extension_data(conn_, &xcb_xfixes_id) : nullptr;
    if (!xfixes || !xfixes->present) {
        SOUI_LOG_ERROR("no X display or no XFixes: windows are drawn as without a compositor");
        return;
    }
    // XFixes requires the client to state its version before other requests. The reply itself is
    // not needed.
    free(xcb_xfixes_query_version_reply(conn_, xcb_xfixes_query_version(conn_, 5, 0), nullptr));
    // The server assigns extension event numbers at run time, so the code to compare with is the
    // extension's base plus the offset.
    notifyEvent_ = static_cast<unsigned char>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);

    // Each screen has its own selection: screen 0 gives _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom)
        return;
    selection_ = atom->atom;
    free(atom);

    // Selected before the owner is read, so no change falls in between.
    xcb_xfixes_select_selection_input(conn_, screen->root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    if (xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, selection_), nullptr)) {
        active_ = owner->owner != XCB_NONE;
        free(owner);
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    // Replies above may have queued events already.
    OnReadable();
}

CompositorWatch::~CompositorWatch()
{
    // The notifier goes before the connection, which closes the descriptor it watches.
    notifier_.reset();
    if (conn_)
        xcb_disconnect(conn_);
}

int CompositorWatch::Subscribe(std::function<void()> onChange)
{
    const int id = nextId_++;
    listeners_[id] = std::move(onChange);
    return id;
}

void CompositorWatch::Unsubscribe(int id) { listeners_.erase(id); }

void CompositorWatch::OnReadable()
{
    const bool was = active_;
    // Drains the queue completely: events xcb has already read no longer make the socket readable.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
        // The top bit marks events sent by another client, so it is masked off.
        if ((ev->response_type & 0x7F) == notifyEvent_) {
            const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(ev);
            if (notify->selection == selection_)
                active_ =
                    notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
        }
        free(ev);
    }
    // A broken connection can leave the descriptor readable for good, which would call this
    // endlessly.
    if (xcb_connection_has_error(conn_))
        notifier_->setEnabled(false);
    // Compared after the drain, so an owner that goes and returns within one batch causes no call.
    if (active_ == was)
        return;
    // A listener may unsubscribe itself.
    const auto listeners = listeners_;
    for (const auto& [id, onChange] : listeners)
        onChange();
}

} // namespace SOUI::qt
