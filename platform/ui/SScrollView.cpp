#include "platform/ui/SScrollView.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/TextParse.h"

#include <algorithm>

namespace SOUI {

SScrollView::SScrollView()
{
    vbar_.SetVertical(true);
    hbar_.SetVertical(false);
}

bool SScrollView::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SScrollView> kAttributes[] = {
        {"viewSize",
         [](SScrollView& view, std::string_view v, bool loading) {
             int values[2] = {0, 0};
             if (ParseIntList(v, values, 2) != 2)
                 return false;
             view.viewSetting_ = CSize(values[0], values[1]);
             if (!loading)
                 view.UpdateChildrenPosition();
             return true;
         }},
        {"scrollSpeed", controls::SetInt<&SScrollView::SetScrollSpeed>},
        {"sbSkin", [](SScrollView& view, std::string_view v,
                      bool) { return view.SetScrollBarSkin(controls::FindSkin(v)), true; }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void SScrollView::SetScrollBarSkin(SSkinObjBase* skin)
{
    vbar_.SetSkin(skin);
    hbar_.SetSkin(skin);
    Invalidate();
}

void SScrollView::SetViewSize(CSize size)
{
    viewSetting_ = size;
    UpdateChildrenPosition();
    Invalidate();
}

CRect SScrollView::GetViewRect() const
{
    // The bars' own rectangles mark the edge of the content, so the result is only as current as
    // the last UpdateChildrenPosition.
    CRect rc = GetClientRect();
    if (vbar_.IsScrollable())
        rc.right = vbar_.GetRect().left;
    if (hbar_.IsScrollable())
        rc.bottom = hbar_.GetRect().top;
    return rc;
}

void SScrollView::UpdateChildrenPosition()
{
    // First the children where they would be without scrolling.
    LayoutChildren(*this);

    const CRect client = GetClientRect();
    CSize extent;
    // Measuring relies on the unscrolled layout just made; shifted children would make the extent
    // shrink as the user scrolls. Hidden children do not count. A child ending at 510 in a client
    // area starting at 10, with right padding 5, gives a width of 505.
    for (std::size_t i = 0; i < GetChildrenCount(); ++i) {
        const SWindow* child = GetChild(i);
        if (!child->IsVisible())
            continue;
        const CRect rc = child->GetWindowRect();
        extent.cx = std::max(extent.cx, rc.right - client.left + GetPadding().right);
        extent.cy = std::max(extent.cy, rc.bottom - client.top + GetPadding().bottom);
    }
    view_.cx = viewSetting_.cx >= 0 ? viewSetting_.cx : extent.cx;
    view_.cy = viewSetting_.cy >= 0 ? viewSetting_.cy : extent.cy;

    const int vThick = vbar_.IdealThickness();
    const int hThick = hbar_.IdealThickness();
    // Each bar takes room from the other axis, so the vertical one is tested twice. With a 200 x
    // 100 client, bars 12 thick and a 210 x 95 view, needV is false, needH is true, and 95 > 88
    // then makes needV2 true, leaving a page of 188 x 88. needH needs no second test, since only a
    // true needH can turn needV2 on.
    const bool needV = view_.cy > client.Height();
    const bool needH = view_.cx > client.Width() - (needV ? vThick : 0);
    const bool needV2 = needV || view_.cy > client.Height() - (needH ? hThick : 0);
    const int pageW = client.Width() - (needV2 ? vThick : 0);
    const int pageH = client.Height() - (needH ? hThick : 0);
    vbar_.SetRect(needV2 ? CRect(client.right - vThick, client.top, client.right, client.top + pageH) : CRect());
    hbar_.SetRect(needH ? CRect(client.left, client.bottom - hThick, client.left + pageW, client.bottom) : CRect());
    // A total of 0 makes an unneeded bar unscrollable, which hides it from drawing and hit tests
    // and resets its position to 0. SetRange may clamp the position, so the offsets below must be
    // read after it.
    vbar_.SetRange(needV2 ? view_.cy : 0, pageH);
    hbar_.SetRange(needH ? view_.cx : 0, pageW);
    vbar_.SetLineSize(std::max(1, scrollSpeed_));
    hbar_.SetLineSize(std::max(1, scrollSpeed_));

    // Then shifted by the scroll position (Move lays out each child's own
    // children at the new place).
    const int dx = -hbar_.GetPos();
    const int dy = -vbar_.GetPos();
    // The children already stand where LayoutChildren put them.
    if (dx == 0 && dy == 0)
        return;
    for (std::size_t i = 0; i < GetChildrenCount(); ++i) {
        SWindow* child = GetChild(i);
        CRect rc = child->GetWindowRect();
        rc.OffsetRect(dx, dy);
        child->Move(rc);
    }
}

void SScrollView::SetScrollPos(CPoint pos)
{
    const bool hChanged = hbar_.SetPos(pos.x);
    const bool vChanged = vbar_.SetPos(pos.y);
    const bool changed = hChanged || vChanged;
    if (!changed)
        return;
    UpdateChildrenPosition();
    Invalidate();
}

SWindow* SScrollView::SwndFromPoint(CPoint pt)
{
    if (!IsVisible() || !GetWindowRect().PtInRect(pt))
        return nullptr;
    // The bars belong to the view itself, and children outside the visible
    // part take no input.
    if ((vbar_.IsScrollable() && vbar_.GetRect().PtInRect(pt)) || (hbar_.IsScrollable() && hbar_.GetRect().PtInRect(pt))
        || !GetViewRect().PtInRect(pt))
        return this;
    return SWindow::SwndFromPoint(pt);
}

void SScrollView::OnPaint(IRenderTarget& rt) { DrawBackground(rt); }

void SScrollView::DrawChildren(IRenderTarget& rt)
{
    rt.PushClip(GetViewRect());
    SWindow::DrawChildren(rt);
    // The bars lie outside the view rectangle, so they are drawn after the clip is removed, and on
    // top of the children.
    rt.PopClip();
    const bool disabled = IsDisabled(true);
    if (vbar_.IsScrollable())
        vbar_.Draw(rt, GetAlpha(), disabled);
    if (hbar_.IsScrollable())
        hbar_.Draw(rt, GetAlpha(), disabled);
}

bool SScrollView::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    (void)flags;
    (void)pt;
    if (!vbar_.IsScrollable())
        return false;
    // A delta smaller than one notch still counts as a whole one: 60 gives 1, and -240 gives -2.
    // Positive notches reduce the position, scrolling towards the top.
    const int notches = delta / WHEEL_DELTA != 0 ? delta / WHEEL_DELTA : (delta < 0 ? -1 : 1);
    const CPoint pos = GetScrollPos();
    SetScrollPos(CPoint(pos.x, pos.y - notches * scrollSpeed_));
    return true;
}

SScrollBarLogic* SScrollView::BarAt(CPoint pt)
{
    if (vbar_.IsScrollable() && vbar_.GetRect().PtInRect(pt))
        return &vbar_;
    if (hbar_.IsScrollable() && hbar_.GetRect().PtInRect(pt))
        return &hbar_;
    return nullptr;
}

void SScrollView::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    pressedBar_ = BarAt(pt);
    // The bar has already changed its own position here, so SetScrollPos would see no difference
    // and skip the layout; it is run directly instead. pressedBar_ stays set even when nothing
    // moved, as when a thumb drag begins.
    if (pressedBar_ && pressedBar_->OnLButtonDown(pt)) {
        UpdateChildrenPosition();
        Invalidate();
    }
}

void SScrollView::OnMouseMove(UINT flags, CPoint pt)
{
    // A held bar gets the moves wherever the pointer is, and neither the other bar nor the base
    // class sees them.
    if (pressedBar_) {
        if (pressedBar_->OnMouseMove(pt)) {
            UpdateChildrenPosition();
            Invalidate();
        }
        return;
    }
    // Both bars are told, so the one the pointer has left clears its hover part.
    vbar_.OnMouseMove(pt);
    hbar_.OnMouseMove(pt);
    SWindow::OnMouseMove(flags, pt);
}

void SScrollView::OnLButtonUp(UINT flags, CPoint pt)
{
    if (pressedBar_) {
        pressedBar_->OnLButtonUp();
        pressedBar_ = nullptr;
        Invalidate();
    }
    SWindow::OnLButtonUp(flags, pt);
}

void SScrollView::OnMouseLeave()
{
    // Only hover is cleared; pressedBar_ and the bar's drag state stay until the button is
    // released.
    vbar_.OnMouseLeave();
    hbar_.OnMouseLeave();
    Invalidate();
    SWindow::OnMouseLeave();
}

} // namespace SOUI
