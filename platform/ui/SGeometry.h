/*
 * Integer point, size and rectangle values that also work in constant expressions. The offset,
 * inflate and deflate operations change a rectangle in place, while Intersect and Union return a
 * new one. The constructors and in-place operations don't reorder edges, so a rectangle can end up
 * inverted; IsRectEmpty counts that as empty.
 */
#pragma once

#include <algorithm>

namespace SOUI {

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle with exclusive right and bottom edges.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(CPoint origin, CSize size)
        : left(origin.x), top(origin.y), right(origin.x + size.cx), bottom(origin.y + size.cy)
    {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    // Division truncates towards zero, so edges 0 and 5 give 2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // With edges 0 and 10 the points 0 to 9 are inside, so two rectangles sharing an edge don't
    // both claim a point.
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Moves each edge inwards by the matching member of `by`.
    constexpr void DeflateRect(const CRect& by)
    {
        // `by` holds four margins, not a position: {1, 2, 3, 4} turns {0, 0, 10, 10} into {1, 2,
        // 7, 6}.
        left += by.left;
        top += by.top;
        right -= by.right;
        bottom -= by.bottom;
    }
    constexpr CRect Intersect(const CRect& o) const
    {
        CRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
        // Rectangles that don't overlap give inverted edges here; returning zeros makes the result
        // equal to CRect().
        if (r.IsRectEmpty())
            return {};
        return r;
    }
    // The smallest rectangle holding both; an empty rectangle counts as nothing.
    constexpr CRect Union(const CRect& o) const
    {
        // Without these checks a default rectangle would drag the union of {50, 50, 60, 60} out to
        // the origin.
        if (IsRectEmpty())
            return o;
        if (o.IsRectEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

} // namespace SOUI
