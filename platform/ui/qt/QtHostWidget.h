#pragma once

class QWidget;

namespace SOUI {

class SHostWnd;

namespace qt {

// The native widget of a host's window, for native parts (dialogs) that
// must be owned by it; null before the window is created.
QWidget* HostWidgetOf(SHostWnd& host);

} // namespace qt

} // namespace SOUI
