#pragma once

// Screen-reader access for host windows through Qt's accessibility framework
// (on Linux the AT-SPI bus): the host widget is the window's accessible
// object (a dialog for SHostDialog), and each control with an accessible
// role (SWindow::GetAccessibleRole) is a child object with its name, state,
// value and default action; the tabs of a tab control are page tabs.

class QWidget;

namespace SOUI {
class SHostWnd;
class SWindow;

namespace qt {

// Marks `widget` as the native window of `host` for the accessibility
// factory (installed on the first call).
void SetAccessibleHost(QWidget& widget, SHostWnd& host);
// Announces that `wnd` took the focus in `widget`'s host (nothing while no
// screen reader listens).
void NotifyAccessibleFocus(QWidget& widget, SWindow* wnd);

} // namespace qt
} // namespace SOUI
