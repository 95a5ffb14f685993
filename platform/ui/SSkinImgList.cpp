/*
 * Cuts one image into equal state cells and draws the chosen cell stretched or tiled. StateRect
 * does the cutting for drawing and for the natural size, and derived skins use it too.
 */
#include "platform/ui/SSkinImgList.h"

#include "platform/ui/IRenderTarget.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

CRect SSkinImgList::StateRect(int index) const
{
    if (!image_)
        return {};
    // Draws the first state for an unknown index, so a one-state image serves every state word.
    if (index < 0 || index >= states_)
        index = 0;
    if (vertical_) {
        int h = image_->Height() / states_;
        return {0, index * h, image_->Width(), (index + 1) * h};
    }
    // Whole pixels only: an image 103 wide with 4 states has cells of 25, and the last 3 columns
    // are not used.
    int w = image_->Width() / states_;
    return {index * w, 0, (index + 1) * w, image_->Height()};
}

void SSkinImgList::DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha)
{
    if (!image_ || rc.IsRectEmpty())
        return;
    CRect src = StateRect(index);
    if (tile_)
        rt.TileImage(*image_, rc, src, alpha);
    else
        rt.DrawImage(*image_, rc, src, alpha);
}

CSize SSkinImgList::GetSkinSize() const
{
    if (!image_)
        return {};
    return StateRect(0).Size();
}

bool SSkinImgList::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    if (EqualsNoCase(name, "src")) {
        SImagePtr img = LoadImageResource(value);
        // A failed load keeps the previous image.
        if (!img)
            return false;
        image_ = std::move(img);
        return true;
    }
    if (EqualsNoCase(name, "states")) {
        int n = 0;
        // StateRect divides by the count, so it must stay at least 1.
        if (!text::ParseInt(value, n) || n < 1)
            return false;
        states_ = n;
        return true;
    }
    if (EqualsNoCase(name, "vertical")) {
        vertical_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "tile")) {
        tile_ = text::ParseBool(value);
        return true;
    }
    // Borders belong to image frames; a plain list stretches each state whole
    // and takes them without effect, so skin tables may carry them.
    for (const char* border : {"left", "top", "right", "bottom", "margin-x", "margin-y", "margin"})
        if (EqualsNoCase(name, border))
            return true;
    return SSkinObjBase::SetAttribute(name, value, loading);
}

} // namespace SOUI
