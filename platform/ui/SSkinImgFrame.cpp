#include "platform/ui/SSkinImgFrame.h"

#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

namespace {

// "left", "top", "right", "bottom" (one border) and "margin-x", "margin-y"
// (both borders of an axis): a number of 0 or more.
template <auto... Edges>
bool SetBorders(SSkinImgFrame& skin, std::string_view value, bool)
{
    int v = 0;
    if (!text::ParseInt(value, v) || v < 0)
        return false;
    CRect m = skin.GetMargin();
    ((m.*Edges = v), ...);
    skin.SetMargin(m);
    return true;
}

} // namespace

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
    static constexpr SAttributeEntry<SSkinImgFrame> kAttributes[] = {
        {"left", SetBorders<&CRect::left>},
        {"top", SetBorders<&CRect::top>},
        {"right", SetBorders<&CRect::right>},
        {"bottom", SetBorders<&CRect::bottom>},
        {"margin-x", SetBorders<&CRect::left, &CRect::right>},
        {"margin-y", SetBorders<&CRect::top, &CRect::bottom>},
        {"margin",
         [](SSkinImgFrame& skin, std::string_view v, bool) {
             CRect m;
             if (!ParseRect(v, m))
                 return false;
             skin.SetMargin(m);
             return true;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SSkinImgList::SetAttribute(name, value, loading);
}

} // namespace SOUI
