#pragma once

#include "platform/ui/SImage.h"
#include "platform/ui/SWindow.h"

namespace SOUI {

// An icon ("icon"): draws the image "src" (an icon or image address, e.g.
// "ICON_LOGO:32") or the skin, scaled into the client rectangle.
class SIconWnd : public SWindow {
    SOUI_CLASS_NAME(SIconWnd, SWindow, "icon");

public:
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;
    void SetIcon(SImagePtr icon);

protected:
    void OnPaint(IRenderTarget& rt) override;

private:
    SImagePtr icon_;
};

} // namespace SOUI
