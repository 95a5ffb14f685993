/*
 * Finds the usable area of the screen that contains a point or, failing that, lies nearest to it.
 * Without screens the result is a default CRect.
 */
#include "platform/ui/SScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>

namespace SOUI {

namespace {

// Distance from a point to a rectangle, squared (0 inside).
long long DistanceSquared(const QRect& r, const QPoint& p)
{
    // QRect::right() is the last pixel inside, so a point one past it is at distance 1.
    long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

CRect WorkAreaAt(CPoint screenPt)
{
    const QPoint p(screenPt.x, screenPt.y);
    QScreen* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (QScreen* s : QGuiApplication::screens()) {
        long long d = DistanceSquared(s->geometry(), p);
        // On a tie the screen listed first wins.
        if (d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    if (!best)
        return {};
    const QRect a = best->availableGeometry();
    return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

} // namespace SOUI
