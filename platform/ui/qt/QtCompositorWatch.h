#pragma once

#include <QtCore/QSocketNotifier>

#include <functional>
#include <map>
#include <memory>

struct xcb_connection_t;

namespace SOUI::qt {

// Whether a compositing manager draws the X screen (some client owns the
// selection _NET_WM_CM_Sn of the screen), followed as compositors start and
// stop. Only a compositor shows the transparent parts of a translucent
// window; without one they show as black. It watches on a connection of its
// own, on the UI thread's loop. UI thread only.
class CompositorWatch final {
public:
    // Opens the connection to $DISPLAY; without one Active() stays false.
    CompositorWatch();
    ~CompositorWatch();
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool Active() const { return active_; }
    // Calls `onChange` after every change of Active(). Returns an id for Unsubscribe.
    int Subscribe(std::function<void()> onChange);
    void Unsubscribe(int id);

private:
    void OnReadable();

    xcb_connection_t* conn_ = nullptr;
    unsigned selection_ = 0;
    unsigned char notifyEvent_ = 0;
    bool active_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, std::function<void()>> listeners_;
    int nextId_ = 1;
};

// The watch of the running application (made with it on X11), or nullptr.
CompositorWatch* TheCompositorWatch();

} // namespace SOUI::qt
