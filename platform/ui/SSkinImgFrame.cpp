/*
 * Draws one state of an image list as a nine-patch and reads the border widths for it. The base
 * class picks the source rectangle, so states, stacking and tiling work as in a plain list.
 */
#include "platform/ui/SSkinImgFrame.h"

#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

void SSkinImgFrame::DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha)
{
    const SImagePtr& img = GetImage();
    if (!img || rc.IsRectEmpty())
        return;
    // margin_ is a CRect used as four border widths, not as a rectangle.
    rt.DrawNinePatch(*img, rc, StateRect(index), margin_, IsTile(), alpha);
}

bool SSkinImgFrame::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    int v = 0;
    // Writes the field only after a valid, non-negative number, so a bad value leaves the old
    // border in place.
    auto one = [&](int& field) {
        if (!text::ParseInt(value, v) || v < 0)
            return false;
        field = v;
        return true;
    };
    if (EqualsNoCase(name, "left"))
        return one(margin_.left);
    if (EqualsNoCase(name, "top"))
        return one(margin_.top);
    if (EqualsNoCase(name, "right"))
        return one(margin_.right);
    if (EqualsNoCase(name, "bottom"))
        return one(margin_.bottom);
    if (EqualsNoCase(name, "margin-x")) {
        if (!one(margin_.left))
            return false;
        margin_.right = margin_.left;
        return true;
    }
    if (EqualsNoCase(name, "margin-y")) {
        if (!one(margin_.top))
            return false;
        margin_.bottom = margin_.top;
        return true;
    }
    if (EqualsNoCase(name, "margin")) {
        int m[4] = {0, 0, 0, 0};
        int n = ParseIntList(value, m, 4);
        // Two values mean horizontal, then vertical: "3,5" gives left and right 3, top and bottom
        // 5. Three values are refused.
        if (n == 1)
            margin_ = {m[0], m[0], m[0], m[0]};
        else if (n == 2)
            margin_ = {m[0], m[1], m[0], m[1]};
        else if (n == 4)
            margin_ = {m[0], m[1], m[2], m[3]};
        else
            return false;
        return true;
    }
    // The border names must be handled before this call, because the base class accepts them
    // without effect.
    return SSkinImgList::SetAttribute(name, value, loading);
}

} // namespace SOUI
