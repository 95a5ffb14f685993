#pragma once

#include "platform/ui/SSkinImgList.h"

namespace SOUI {

// An image list whose states are drawn as nine-grids: the borders keep their
// size and the edges and middle stretch ("tile" 1 repeats the middle and
// edges instead). Borders from "left", "top", "right", "bottom", or
// "margin-x" (left and right) and "margin-y" (top and bottom), or "margin"
// as "l,t,r,b" (one value sets all four).
class SSkinImgFrame : public SSkinImgList {
    SOUI_CLASS_NAME(SSkinImgFrame, SSkinImgList, "imgframe");

public:
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) override;
    using SSkinObjBase::DrawByIndex;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    const CRect& GetMargin() const { return margin_; }
    void SetMargin(const CRect& margin) { margin_ = margin; }

private:
    CRect margin_;
};

} // namespace SOUI
