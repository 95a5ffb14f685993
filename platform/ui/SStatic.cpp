/*
 * Measures static text for the layout and keeps the text mode in step with the "multiLines"
 * attribute. GetDesiredSize turns the offered width and maxWidth_ into a wrapping limit, then adds
 * padding and margin around the measured text.
 */
#include "platform/ui/SStatic.h"

#include "platform/ui/TextParse.h"

#include <algorithm>

namespace SOUI {

SStatic::SStatic() { SetTextMode(DT_LEFT | DT_TOP | DT_SINGLELINE); }

bool SStatic::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    if (EqualsNoCase(name, "multiLines")) {
        multiLines_ = text::ParseBool(value);
        // Clears both flags before setting one, so they exclude each other while the alignment
        // bits survive.
        unsigned mode = GetTextMode() & ~unsigned(DT_SINGLELINE | DT_WORDBREAK);
        SetTextMode(mode | (multiLines_ ? DT_WORDBREAK : DT_SINGLELINE));
        if (!loading)
            RequestRelayout();
        return true;
    }
    if (EqualsNoCase(name, "maxWidth")) {
        int w = 0;
        if (!text::ParseInt(value, w))
            return false;
        maxWidth_ = w;
        if (!loading)
            RequestRelayout();
        return true;
    }
    return SWindow::SetAttribute(name, value, loading);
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
        // The offered width includes padding and margin. With wid 200, extraX 20 and maxWidth_ 150
        // the limit is min(150, 180) = 150; with wid 100 it is 80.
        if (wid > extraX)
            limit = limit > 0 ? std::min(limit, wid - extraX) : wid - extraX;
    }
    // Empty text keeps the height of one line, so the control does not collapse.
    CSize t = GetWindowText().empty() ? CSize(0, MeasureTextExtent("A", GetFont(), -1).cy)
                                      : MeasureTextExtent(GetWindowText(), GetFont(), limit);
    if (!multiLines_ && maxWidth_ > 0)
        t.cx = std::min(t.cx, maxWidth_);
    return {t.cx + extraX, t.cy + extraY};
}

} // namespace SOUI
