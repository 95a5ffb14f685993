#include "platform/ui/SCaption.h"

#include "platform/ui/SHostWnd.h"

namespace SOUI {

void SCaption::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    SHostWnd* host = GetHostWnd();
    if (!host)
        return;
    if (host->BeginDragMove(pt)) {
        // The window manager moves the window and keeps the mouse until it is done.
        ReleaseCapture();
        ModifyState(0, WndState_PushDown);
        return;
    }
    dragging_ = true;
    dragOrigin_ = pt;
}

void SCaption::OnMouseMove(UINT flags, CPoint pt)
{
    if (dragging_) {
        if (SHostWnd* host = GetHostWnd())
            host->DragMoveTo(pt);
        return;
    }
    SWindow::OnMouseMove(flags, pt);
}

void SCaption::OnLButtonUp(UINT flags, CPoint pt)
{
    dragging_ = false;
    SWindow::OnLButtonUp(flags, pt);
}

} // namespace SOUI
