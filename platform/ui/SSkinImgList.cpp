#include "platform/ui/SSkinImgList.h"

#include "platform/ui/ControlSupport.h"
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
    const CSize pixels = StateRect(0).Size();
    return {image_->ToLogical(pixels.cx), image_->ToLogical(pixels.cy)};
}

void SSkinImgList::SetScale(int percent)
{
    SSkinObjBase::SetScale(percent);
    if (src_.empty())
        return;
    if (SImagePtr img = LoadImageResource(src_, percent))
        image_ = std::move(img);
}

bool SSkinImgList::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    // Borders belong to image frames; a plain list stretches each state whole
    // and takes them without effect, so skin tables may carry them.
    constexpr auto kIgnored = [](SSkinImgList&, std::string_view, bool) { return true; };
    static constexpr SAttributeEntry<SSkinImgList> kAttributes[] = {
        {"src",
         [](SSkinImgList& skin, std::string_view v, bool) {
             SImagePtr img = LoadImageResource(v, skin.GetScale());
             if (!img)
                 return false;
             skin.SetImage(std::move(img));
             skin.src_ = v;
             return true;
         }},
        {"states", controls::SetInt<&SSkinImgList::SetStates, 1>},
        {"vertical", controls::SetBool<&SSkinImgList::SetVertical>},
        {"tile", controls::SetBool<&SSkinImgList::SetTile>},
        {"left", kIgnored},
        {"top", kIgnored},
        {"right", kIgnored},
        {"bottom", kIgnored},
        {"margin-x", kIgnored},
        {"margin-y", kIgnored},
        {"margin", kIgnored},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SSkinObjBase::SetAttribute(name, value, loading);
}

} // namespace SOUI
