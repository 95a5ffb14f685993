/*
 * Borrows Qt's own xcb connection and pairs it with the root window of the first screen listed in
 * the server's setup data.
 */
#include "platform/os/X11Session.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace jt6os {

bool CurrentX11Session(X11Session& session)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return false;
    // Written only once the checks have passed, so on false the caller's session keeps its
    // previous contents.
    session.connection = connection;
    session.rootWindow = screens.data->root;
    return true;
}

} // namespace jt6os
