#pragma once

#include "platform/ui/SWindow.h"

namespace SOUI {

// The caption area of a host window: dragging it with the left button moves
// the host; a double click does nothing (the program's windows do not
// maximise).
class SCaption : public SWindow {
    SOUI_CLASS_NAME(SCaption, SWindow, "caption");

protected:
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;

private:
    bool dragging_ = false;
    CPoint dragOrigin_;
};

} // namespace SOUI
