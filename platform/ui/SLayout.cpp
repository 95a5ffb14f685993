#include "platform/ui/SLayout.h"

#include "platform/ui/SAttributeTable.h"
#include "platform/ui/SWindow.h"
#include "platform/ui/TextParse.h"

#include <algorithm>
#include <vector>

namespace SOUI {

namespace {

bool ParsePosItem(std::string_view item, bool sizeAllowed, SPosItem& out)
{
    item = text::Trim(item);
    if (item.empty())
        return false;
    SPosItem p;
    switch (item.front()) {
    case '[': p.ref = SPosItem::PrevFar; break;
    case '{': p.ref = SPosItem::PrevNear; break;
    case ']': p.ref = SPosItem::NextNear; break;
    case '}': p.ref = SPosItem::NextFar; break;
    case '@':
        if (!sizeAllowed)
            return false;
        p.ref = SPosItem::Size;
        break;
    default: p.ref = SPosItem::FromNear; break;
    }
    if (p.ref != SPosItem::FromNear)
        item.remove_prefix(1);
    item = text::Trim(item);
    if (p.ref == SPosItem::FromNear && !item.empty() && item.front() == '-') {
        // "-0" is the far edge itself, so the sign is a reference, not arithmetic.
        p.ref = SPosItem::FromFar;
        item.remove_prefix(1);
    }
    if (!text::ParseCoordinate(item, p.value))
        return false;
    out = p;
    return true;
}

int SizeValue(std::string_view v, bool& ok)
{
    int n = 0;
    ok = text::ParseCoordinate(v, n) && n >= SIZE_MATCH_PARENT;
    return n;
}

} // namespace

int ParseIntList(std::string_view value, int* out, int maxCount)
{
    int n = 0;
    while (true) {
        std::size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        if (n >= maxCount || !text::ParseCoordinate(item, out[n]))
            return 0;
        ++n;
        if (comma == std::string_view::npos)
            return n;
        value.remove_prefix(comma + 1);
    }
}

int ParseGravity(std::string_view value)
{
    std::string v = text::ToLower(text::Trim(value));
    if (v == "left" || v == "top")
        return GRAVITY_NEAR;
    if (v == "center" || v == "middle")
        return GRAVITY_CENTER;
    if (v == "right" || v == "bottom")
        return GRAVITY_FAR;
    return GRAVITY_UNSET;
}

// Items are collected in a local array and copied once the whole text has passed, which keeps
// param unchanged on failure. One, three or more than four items are rejected.
bool ParsePos(std::string_view value, SLayoutParam& param)
{
    SPosItem items[4];
    int n = 0;
    while (true) {
        std::size_t comma = value.find(',');
        if (n >= 4 || !ParsePosItem(value.substr(0, comma), n >= 2, items[n]))
            return false;
        ++n;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    if (n != 2 && n != 4)
        return false;
    param.posCount = n;
    std::copy(items, items + n, param.pos);
    return true;
}

bool ParseRect(std::string_view value, CRect& out, RectForms forms)
{
    int v[4];
    switch (ParseIntList(value, v, 4)) {
    case 1: out = {v[0], v[0], v[0], v[0]}; return true;
    case 2:
        if (forms != RectForms::OneTwoFour)
            return false;
        out = {v[0], v[1], v[0], v[1]};
        return true;
    case 4: out = {v[0], v[1], v[2], v[3]}; return true;
    default: return false;
    }
}

namespace {

bool SetSize(SLayoutParam& lp, std::string_view value)
{
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos)
        return false;
    bool okW = false, okH = false;
    int w = SizeValue(value.substr(0, comma), okW);
    int h = SizeValue(value.substr(comma + 1), okH);
    if (!okW || !okH)
        return false;
    lp.width = w;
    lp.height = h;
    return true;
}

bool SetExtent(int& field, std::string_view value)
{
    bool ok = false;
    int v = SizeValue(value, ok);
    if (ok)
        field = v;
    return ok;
}

bool SetInt(int& field, std::string_view value)
{
    int v = 0;
    if (!text::ParseCoordinate(value, v))
        return false;
    field = v;
    return true;
}

} // namespace

void SLayoutParam::SetInsets(const CRect& insets)
{
    posCount = 4;
    pos[0] = {SPosItem::FromNear, insets.left};
    pos[1] = {SPosItem::FromNear, insets.top};
    pos[2] = {SPosItem::FromFar, insets.right};
    pos[3] = {SPosItem::FromFar, insets.bottom};
}

bool SLayoutParam::SetAttribute(std::string_view name, std::string_view value)
{
    using Entry = SAttributeEntry<SLayoutParam>;
    static constexpr Entry kAttributes[] = {
        {"pos", [](SLayoutParam& lp, std::string_view v, bool) { return ParsePos(v, lp); }},
        {"size", [](SLayoutParam& lp, std::string_view v, bool) { return SetSize(lp, v); }},
        {"width", [](SLayoutParam& lp, std::string_view v, bool) { return SetExtent(lp.width, v); }},
        {"height", [](SLayoutParam& lp, std::string_view v, bool) { return SetExtent(lp.height, v); }},
        {"weight", [](SLayoutParam& lp, std::string_view v, bool) { return text::ParseFloat(v, lp.weight); }},
        {"layout_gravity",
         [](SLayoutParam& lp, std::string_view v, bool) {
             lp.layoutGravity = ParseGravity(v);
             return lp.layoutGravity != GRAVITY_UNSET;
         }},
        {"extend",
         [](SLayoutParam& lp, std::string_view v, bool) { return ParseRect(v, lp.extend, RectForms::OneFour); }},
        {"extend_left", [](SLayoutParam& lp, std::string_view v, bool) { return SetInt(lp.extend.left, v); }},
        {"extend_top", [](SLayoutParam& lp, std::string_view v, bool) { return SetInt(lp.extend.top, v); }},
        {"extend_right", [](SLayoutParam& lp, std::string_view v, bool) { return SetInt(lp.extend.right, v); }},
        {"extend_bottom", [](SLayoutParam& lp, std::string_view v, bool) { return SetInt(lp.extend.bottom, v); }},
    };
    return SetFromTable(kAttributes, *this, name, value, false).value_or(false);
}

namespace {

// Whether a window takes part in its parent's layout.
bool TakesRoom(const SWindow& w) { return w.IsVisible() || w.IsDisplay(); }

CSize DesiredOf(SWindow& w, int wid, int hei)
{
    if (!w.IsVisible() && !w.IsDisplay())
        return {};
    return w.GetDesiredSize(wid, hei);
}

// One axis of an anchored child.
struct AxisRefs {
    int nearEdge, farEdge; // parent content edges
    int prevNear, prevFar; // previous sibling's edges
    int nextNear, nextFar; // next sibling's edges
};

// FromFar subtracts, so a larger value moves inward: 10 against a far edge of 200 gives 190.
// PlaceAnchored handles trailing Size items itself, since they count from the child's own near
// edge.
int Resolve(const SPosItem& item, const AxisRefs& r)
{
    switch (item.ref) {
    case SPosItem::FromNear: return r.nearEdge + item.value;
    case SPosItem::FromFar: return r.farEdge - item.value;
    case SPosItem::PrevFar: return r.prevFar + item.value;
    case SPosItem::PrevNear: return r.prevNear + item.value;
    case SPosItem::NextNear: return r.nextNear + item.value;
    case SPosItem::NextFar: return r.nextFar + item.value;
    case SPosItem::Size: return r.nearEdge + item.value;
    }
    return r.nearEdge;
}

bool UsesNext(const SLayoutParam& lp)
{
    for (int i = 0; i < lp.posCount; ++i)
        if (lp.pos[i].ref == SPosItem::NextNear || lp.pos[i].ref == SPosItem::NextFar)
            return true;
    return false;
}

// pos alternates x and y, so stepping by 2 from axis (0 horizontal, 1 vertical) visits the items
// of one axis. A match-parent size counts too, because it also takes its extent from the parent.
bool FarReferenced(const SLayoutParam& lp, int axis)
{
    for (int i = axis; i < lp.posCount; i += 2)
        if (lp.pos[i].ref == SPosItem::FromFar)
            return true;
    return (axis == 0 ? lp.width : lp.height) == SIZE_MATCH_PARENT;
}

// An unspecified size depends on the placement: with a two-item pos the child takes its desired
// size, without pos it fills the parent.
int ExtentFor(int spec, int parentExtent, int desired, bool fromPos)
{
    if (spec == SIZE_MATCH_PARENT)
        return parentExtent;
    if (spec == SIZE_WRAP_CONTENT)
        return desired;
    if (spec == SIZE_UNSPECIFIED)
        return fromPos ? desired : parentExtent;
    return spec;
}

CRect PlaceAnchored(SWindow& child, const CRect& P, const CRect& prev, const CRect& next)
{
    const SLayoutParam& lp = child.GetLayoutParam();
    AxisRefs rx{P.left, P.right, prev.left, prev.right, next.left, next.right};
    AxisRefs ry{P.top, P.bottom, prev.top, prev.bottom, next.top, next.bottom};
    bool needDesired = lp.posCount != 4
                       && (lp.width == SIZE_WRAP_CONTENT || lp.height == SIZE_WRAP_CONTENT
                           || (lp.posCount == 2 && (lp.width == SIZE_UNSPECIFIED || lp.height == SIZE_UNSPECIFIED)));
    CSize desired = needDesired ? DesiredOf(child, P.Width(), P.Height()) : CSize{};
    if (!child.IsVisible() && !child.IsDisplay())
        desired = {};
    CRect rc;
    if (lp.posCount == 4) {
        rc.left = Resolve(lp.pos[0], rx);
        rc.top = Resolve(lp.pos[1], ry);
        rc.right = lp.pos[2].ref == SPosItem::Size ? rc.left + lp.pos[2].value : Resolve(lp.pos[2], rx);
        rc.bottom = lp.pos[3].ref == SPosItem::Size ? rc.top + lp.pos[3].value : Resolve(lp.pos[3], ry);
    } else {
        bool fromPos = lp.posCount == 2;
        rc.left = fromPos ? Resolve(lp.pos[0], rx) : P.left;
        rc.top = fromPos ? Resolve(lp.pos[1], ry) : P.top;
        rc.right = rc.left + ExtentFor(lp.width, P.Width(), desired.cx, fromPos);
        rc.bottom = rc.top + ExtentFor(lp.height, P.Height(), desired.cy, fromPos);
    }
    if (!child.IsVisible() && !child.IsDisplay()) {
        rc.right = rc.left;
        rc.bottom = rc.top;
    }
    return rc;
}

void LayoutAnchored(SWindow& parent, const CRect& P)
{
    std::size_t n = parent.GetChildrenCount();
    std::vector<CRect> rects(n);
    // Stands in for the sibling before the first child, so "[5" there means 5 from the parent's
    // left edge. The last child likewise gets an empty next sibling at the bottom right corner.
    CRect origin(P.left, P.top, P.left, P.top);
    // First pass: everything that depends on the parent and earlier siblings;
    // second pass: children anchored to their next sibling.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            SWindow& child = *parent.GetChild(i);
            if (pass == 1 && !UsesNext(child.GetLayoutParam()))
                continue;
            CRect prev = i > 0 ? rects[i - 1] : origin;
            CRect next = i + 1 < n ? rects[i + 1] : CRect(P.right, P.bottom, P.right, P.bottom);
            rects[i] = PlaceAnchored(child, P, prev, next);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        parent.GetChild(i)->Move(rects[i]);
}

void LayoutLinear(SWindow& parent, const CRect& P, bool horizontal)
{
    std::size_t n = parent.GetChildrenCount();
    struct Item {
        SWindow* w;
        int main;
        int cross;
    };
    std::vector<Item> items;
    items.reserve(n);
    int mainExtent = horizontal ? P.Width() : P.Height();
    int crossExtent = horizontal ? P.Height() : P.Width();
    int used = 0;
    float weights = 0;
    for (std::size_t i = 0; i < n; ++i) {
        SWindow* w = parent.GetChild(i);
        if (!TakesRoom(*w))
            continue;
        const SLayoutParam& lp = w->GetLayoutParam();
        int mainSpec = horizontal ? lp.width : lp.height;
        int crossSpec = horizontal ? lp.height : lp.width;
        int gapsMain = horizontal ? lp.extend.left + lp.extend.right : lp.extend.top + lp.extend.bottom;
        int gapsCross = horizontal ? lp.extend.top + lp.extend.bottom : lp.extend.left + lp.extend.right;
        bool needDesired = mainSpec == SIZE_WRAP_CONTENT || mainSpec == SIZE_UNSPECIFIED
                           || crossSpec == SIZE_WRAP_CONTENT || crossSpec == SIZE_UNSPECIFIED;
        int offerW = horizontal ? -1 : (crossSpec >= 0 ? crossSpec : crossExtent - gapsCross);
        CSize desired = needDesired ? DesiredOf(*w, offerW, -1) : CSize{};
        int dMain = horizontal ? desired.cx : desired.cy;
        int dCross = horizontal ? desired.cy : desired.cx;
        int mainSize = mainSpec == SIZE_MATCH_PARENT ? mainExtent - gapsMain
                       : mainSpec >= 0               ? mainSpec
                       : lp.weight > 0               ? 0
                                                     : dMain;
        int crossSize = crossSpec == SIZE_MATCH_PARENT ? crossExtent - gapsCross : crossSpec >= 0 ? crossSpec : dCross;
        used += mainSize + gapsMain;
        weights += lp.weight > 0 ? lp.weight : 0;
        items.push_back({w, mainSize, crossSize});
    }
    int freeSpace = std::max(0, mainExtent - used);
    if (weights > 0) {
        int given = 0;
        float seen = 0;
        for (Item& it : items) {
            float wgt = it.w->GetLayoutParam().weight;
            if (wgt <= 0)
                continue;
            seen += wgt;
            int share = static_cast<int>(freeSpace * (seen / weights)) - given;
            given += share;
            it.main += share;
        }
    }
    int cursor = horizontal ? P.left : P.top;
    for (Item& it : items) {
        const SLayoutParam& lp = it.w->GetLayoutParam();
        int g = lp.layoutGravity != GRAVITY_UNSET ? lp.layoutGravity : parent.GetGravity();
        int before = horizontal ? lp.extend.top : lp.extend.left;
        int after = horizontal ? lp.extend.bottom : lp.extend.right;
        int crossNear = horizontal ? P.top : P.left;
        int crossPos = g == GRAVITY_CENTER ? crossNear + before + (crossExtent - before - after - it.cross) / 2
                       : g == GRAVITY_FAR  ? crossNear + crossExtent - after - it.cross
                                           : crossNear + before;
        cursor += horizontal ? lp.extend.left : lp.extend.top;
        CRect rc = horizontal ? CRect(cursor, crossPos, cursor + it.main, crossPos + it.cross)
                              : CRect(crossPos, cursor, crossPos + it.cross, cursor + it.main);
        it.w->Move(rc);
        cursor += it.main + (horizontal ? lp.extend.right : lp.extend.bottom);
    }
    // Children that take no room still get an empty rectangle.
    for (std::size_t i = 0; i < n; ++i)
        if (SWindow* w = parent.GetChild(i); !TakesRoom(*w))
            w->Move(CRect(P.left, P.top, P.left, P.top));
}

CSize MeasureLinear(SWindow& parent, bool horizontal)
{
    int main = 0, cross = 0;
    for (std::size_t i = 0; i < parent.GetChildrenCount(); ++i) {
        SWindow* w = parent.GetChild(i);
        if (!TakesRoom(*w))
            continue;
        const SLayoutParam& lp = w->GetLayoutParam();
        int mainSpec = horizontal ? lp.width : lp.height;
        int crossSpec = horizontal ? lp.height : lp.width;
        CSize d = DesiredOf(*w, -1, -1);
        int m = mainSpec >= 0 ? mainSpec : (horizontal ? d.cx : d.cy);
        int c = crossSpec >= 0 ? crossSpec : (horizontal ? d.cy : d.cx);
        main += m + (horizontal ? lp.extend.left + lp.extend.right : lp.extend.top + lp.extend.bottom);
        if (crossSpec != SIZE_MATCH_PARENT)
            cross =
                std::max(cross, c + (horizontal ? lp.extend.top + lp.extend.bottom : lp.extend.left + lp.extend.right));
    }
    return horizontal ? CSize(main, cross) : CSize(cross, main);
}

CSize MeasureAnchored(SWindow& parent)
{
    // Placed against an empty content rectangle: near-anchored children give
    // their far edge, far-anchored ones only their extent.
    CRect P;
    CSize extent;
    std::size_t n = parent.GetChildrenCount();
    std::vector<CRect> rects(n);
    for (std::size_t i = 0; i < n; ++i) {
        SWindow& child = *parent.GetChild(i);
        CRect prev = i > 0 ? rects[i - 1] : CRect();
        rects[i] = PlaceAnchored(child, P, prev, CRect());
        const SLayoutParam& lp = child.GetLayoutParam();
        // Far-anchored edges are measured from 0 and come out negative, so the width counts
        // instead: left -50 and right -10 need 40.
        extent.cx = std::max(extent.cx, FarReferenced(lp, 0) ? rects[i].Width() : rects[i].right);
        extent.cy = std::max(extent.cy, FarReferenced(lp, 1) ? rects[i].Height() : rects[i].bottom);
    }
    return extent;
}

} // namespace

void LayoutChildren(SWindow& parent)
{
    CRect P = parent.GetContentRect();
    switch (parent.GetLayoutKind()) {
    case LayoutKind::Anchor: LayoutAnchored(parent, P); break;
    case LayoutKind::HBox: LayoutLinear(parent, P, true); break;
    case LayoutKind::VBox: LayoutLinear(parent, P, false); break;
    }
}

// The measuring helpers work without padding, so it is added here. The parent's margin is not part
// of the result.
CSize MeasureChildren(SWindow& parent)
{
    CSize s;
    switch (parent.GetLayoutKind()) {
    case LayoutKind::Anchor: s = MeasureAnchored(parent); break;
    case LayoutKind::HBox: s = MeasureLinear(parent, true); break;
    case LayoutKind::VBox: s = MeasureLinear(parent, false); break;
    }
    const CRect& pad = parent.GetPadding();
    return {s.cx + pad.left + pad.right, s.cy + pad.top + pad.bottom};
}

} // namespace SOUI
