/*
 * Measures and sizes a text label, on one line or word-wrapped: SetMultiLines picks the text mode,
 * and GetDesiredSize combines the offered width with maxWidth_ and adds padding and margin.
 */
#include "platform/ui/SStatic.h"

#include "platform/ui/ControlSupport.h"

#include <algorithm>

namespace SOUI {

SStatic::SStatic() { SetTextMode(DT_LEFT | DT_TOP | DT_SINGLELINE); }

bool SStatic::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SStatic> kAttributes[] = {
        {"multiLines", controls::SetBool<&SStatic::SetMultiLines>, AttrEffect::Relayout},
        {"maxWidth", controls::SetInt<&SStatic::SetMaxWidth>, AttrEffect::Relayout},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void SStatic::SetMultiLines(bool multiLines)
{
    multiLines_ = multiLines;
    // Both flags are cleared first, so the mode never holds the two at once; alignment flags stay.
    unsigned mode = GetTextMode() & ~unsigned(DT_SINGLELINE | DT_WORDBREAK);
    SetTextMode(mode | (multiLines_ ? DT_WORDBREAK : DT_SINGLELINE));
}

CSize SStatic::GetDesiredSize(int wid, int hei)
{
    (void)hei;
    const CRect& pad = GetPadding();
    const CRect& margin = GetMargin();
    int extraX = pad.left + pad.right + margin.left + margin.right;
    int extraY = pad.top + pad.bottom + margin.top + margin.bottom;
    int limit = -1;
    if (multiLines_) {
        if (maxWidth_ > 0)
            limit = maxWidth_;
        // The offered width includes padding and margin: with 200 offered, 20 of extras and a
        // maxWidth of 150, the limit is min(150, 180) = 150. A width that the extras use up sets
        // no limit.
        if (wid > extraX)
            limit = limit > 0 ? std::min(limit, wid - extraX) : wid - extraX;
    }
    // An empty text keeps the height of one line.
    CSize t = GetWindowText().empty() ? CSize(0, MeasureTextExtent("A", GetFont(), -1).cy)
                                      : MeasureTextExtent(GetWindowText(), GetFont(), limit);
    // A single line is measured without a limit and cut to maxWidth_ afterwards.
    if (!multiLines_ && maxWidth_ > 0)
        t.cx = std::min(t.cx, maxWidth_);
    return {t.cx + extraX, t.cy + extraY};
}

} // namespace SOUI
