/*
 * Paints the logo, a rounded gradient tile with a gloss and a row of level bars, at any pixel
 * size. Detail depends on the size: small logos get fewer, wider bars, and the outline and bar
 * shadows appear only at larger sizes. Layers go from back to front, so the order of the calls
 * matters.
 */
#include "Logo.h"

#include "Canvas.h"
#include "Palette.h"

#include <cmath>

namespace imggen {

void PaintLogo(QPainter& painter, int x, int y, int size)
{
    const QRectF box(x, y, size, size);
    const QPainterPath tile = RoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), size * 0.22);

    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, palette::kAccentBright);
    fill.setColorAt(0.45, palette::kAccent);
    fill.setColorAt(1, palette::kAccentViolet);
    painter.fillPath(tile, fill);

    // A soft gloss over the upper half.
    painter.save();
    // The gloss is a plain rectangle, so the clip keeps it inside the rounded corners; restore()
    // then lifts the clip for the bars.
    painter.setClipPath(tile);
    QRectF gloss = box;
    gloss.setHeight(size * 0.55);
    painter.fillRect(gloss, VerticalGradient(gloss, QColor(255, 255, 255, 70), QColor(255, 255, 255, 0)));
    painter.restore();
    if (size >= 32) {
        painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
        painter.drawPath(RoundedRect(box.adjusted(1, 1, -1, -1), size * 0.21));
    }

    // The level meter: three bars at small sizes, five from 32 pixels up.
    const bool small = size <= 24;
    const int bars = small ? 3 : 5;
    const double heights3[] = {0.55, 1.0, 0.7};
    const double heights5[] = {0.4, 0.78, 1.0, 0.62, 0.32};
    const double* heights = small ? heights3 : heights5;
    // Whole-pixel widths and gaps keep the bars even. Size 16 gives bars of 2, gaps of 1 and a
    // total of 8, so the row starts 4 pixels in.
    const int barWidth = std::max(1, static_cast<int>(std::lround(size * (small ? 0.125 : 0.085))));
    const int gap = std::max(1, static_cast<int>(std::lround(size * (small ? 0.0625 : 0.055))));
    const int total = bars * barWidth + (bars - 1) * gap;
    const int left = x + (size - total) / 2;
    const double maxHeight = std::round(size * 0.58);
    const double middle = y + size / 2.0;
    // Still in force on return, so a caller that draws outlines afterwards must set its own pen.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < bars; ++i) {
        // A bar is never shorter than it is wide. At size 16 the tallest is 9 pixels and the first
        // round(9 * 0.55) = 5.
        const double h = std::max<double>(barWidth, std::round(maxHeight * heights[i]));
        // The top is rounded too, so that bar edges fall on pixel boundaries and stay sharp.
        const QRectF bar(left + i * (barWidth + gap), std::round(middle - h / 2), barWidth, h);
        if (size >= 48)
            painter.fillPath(RoundedRect(bar.translated(0, size * 0.015), barWidth / 2.0), QColor(20, 10, 80, 60));
        painter.fillPath(RoundedRect(bar, small ? 0.6 : barWidth / 2.0), palette::kPaper);
    }
}

QImage LogoIcon(int size)
{
    QImage image = NewCanvas(size, size);
    QPainter painter;
    BeginSmooth(painter, image);
    PaintLogo(painter, 0, 0, size);
    return image;
}

} // namespace imggen
