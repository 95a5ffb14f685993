/*
 * Puts a window around SScrollBarLogic, which holds the range, the position and the layout of the
 * parts. Input goes to the logic, whose return value says whether the position changed; moves by
 * the user then pass through Moved, which raises EventScroll, while SetPos only repaints. The
 * logic works from a stored rectangle, so that is refreshed on resizing, painting and pressing.
 */
#include "platform/ui/SScrollBar.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/TextParse.h"

#include <algorithm>

namespace SOUI {

namespace {

enum class Part { Max, Page };

// "max" and "page": one end of the range, the other kept.
bool SetPart(SScrollBar& bar, std::string_view value, Part part)
{
    int n = 0;
    if (!text::ParseInt(value, n))
        return false;
    if (part == Part::Max)
        bar.SetRange(n, bar.GetPage());
    else
        bar.SetRange(bar.GetMax(), n);
    return true;
}

} // namespace

SScrollBar::SScrollBar()
{
    logic_.SetVertical(true);
    // Nothing to scroll yet: the position stays 0 until a range is set.
    logic_.SetRange(0, 1);
}

bool SScrollBar::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    // "value" is clamped to the range of the moment, so "max" and "page" have to come before it; a
    // value of 50 set on a new bar becomes 0.
    static constexpr SAttributeEntry<SScrollBar> kAttributes[] = {
        {"skin", [](SScrollBar& b, std::string_view v, bool) { return b.SetBarSkin(controls::FindSkin(v)), true; }},
        {"vertical", controls::SetFlag<&SScrollBar::SetVertical>},
        {"max", [](SScrollBar& b, std::string_view v, bool) { return SetPart(b, v, Part::Max); }},
        {"page", [](SScrollBar& b, std::string_view v, bool) { return SetPart(b, v, Part::Page); }},
        {"value", controls::SetInt<&SScrollBar::SetPos>},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

CSize SScrollBar::GetDesiredSize(int wid, int hei)
{
    // Without a given length the bar asks for four times its thickness, for example 48 for a
    // thickness of 12.
    const int thickness = logic_.IdealThickness();
    return logic_.IsVertical() ? CSize(thickness, hei > 0 ? hei : 4 * thickness)
                               : CSize(wid > 0 ? wid : 4 * thickness, thickness);
}

void SScrollBar::SetRange(int total, int page)
{
    logic_.SetRange(total, page);
    // Reads the page back after SetRange has raised a negative one to 0. A page of 200 gives lines
    // of 20, a page of 5 gives 1.
    logic_.SetLineSize(std::max(1, logic_.GetPage() / 10));
    Invalidate();
}

void SScrollBar::SetBarSkin(SSkinObjBase* skin)
{
    logic_.SetSkin(skin);
    Invalidate();
}

void SScrollBar::SetVertical(bool vertical)
{
    logic_.SetVertical(vertical);
    UpdateGeometry();
}

void SScrollBar::SetPos(int pos)
{
    if (logic_.SetPos(pos))
        Invalidate();
}

void SScrollBar::UpdateGeometry()
{
    logic_.SetRect(GetClientRect());
    Invalidate();
}

void SScrollBar::OnSize(CSize size)
{
    SWindow::OnSize(size);
    UpdateGeometry();
}

// Called only after the logic has taken the new position, so the event and GetPos agree.
void SScrollBar::Moved()
{
    Invalidate();
    EventScroll evt(this, logic_.GetPos(), logic_.IsVertical());
    FireEvent(evt);
}

void SScrollBar::OnPaint(IRenderTarget& rt)
{
    // The window may have moved without changing size.
    logic_.SetRect(GetClientRect());
    logic_.Draw(rt, GetAlpha(), IsDisabled(true));
}

void SScrollBar::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    // The hit test needs the current rectangle, which may have moved since the last paint.
    logic_.SetRect(GetClientRect());
    // Pressing the thumb starts a drag without moving, so false still needs a repaint for the
    // pushed look.
    if (logic_.OnLButtonDown(pt))
        Moved();
    else
        Invalidate();
}

void SScrollBar::OnMouseMove(UINT flags, CPoint pt)
{
    if (logic_.OnMouseMove(pt))
        Moved();
    else
        Invalidate();
    SWindow::OnMouseMove(flags, pt);
}

void SScrollBar::OnLButtonUp(UINT flags, CPoint pt)
{
    logic_.OnLButtonUp();
    Invalidate();
    SWindow::OnLButtonUp(flags, pt);
}

void SScrollBar::OnMouseLeave()
{
    logic_.OnMouseLeave();
    Invalidate();
    SWindow::OnMouseLeave();
}

bool SScrollBar::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    (void)flags;
    (void)pt;
    // Division drops a part notch, so a delta smaller than WHEEL_DELTA is raised to one notch in
    // its direction. A positive delta moves towards 0: two notches with a page of 100 take 20 off
    // the position.
    const int notches = delta / WHEEL_DELTA != 0 ? delta / WHEEL_DELTA : (delta < 0 ? -1 : 1);
    const int line = std::max(1, logic_.GetPage() / 10);
    // At the end of the range nothing moves, so no event is raised and the wheel is reported as
    // not handled.
    if (!logic_.SetPos(logic_.GetPos() - notches * line))
        return false;
    Moved();
    return true;
}

} // namespace SOUI
