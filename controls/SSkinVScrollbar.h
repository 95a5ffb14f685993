#pragma once

#include "platform/ui/SSkinScrollbar.h"

namespace SOUI {

// A thin, arrow-less vertical scroll bar ("vscrollbar") drawn from one small
// image: one column per state (normal, hover, pressed, ...), the thumb in the
// upper half and the rail in the lower half. Horizontal parts, arrows, the
// corner and the gripper draw nothing. A state beyond the image's last
// column, and the inactive state without "hasInactive", draw the normal
// column. Attributes are the scroll-bar skin's ("src", "states", "margin",
// "tile", "hasInactive", ...).
class SSkinVScrollbar : public SSkinScrollbar {
    SOUI_CLASS_NAME(SSkinVScrollbar, SSkinScrollbar, "vscrollbar");

public:
    bool HasArrow() const override { return false; }
    // Image width / states; 0 without an image.
    int GetIdealSize() const override;
    CRect GetPartRect(int part, int state, bool vertical) const override;
};

} // namespace SOUI
