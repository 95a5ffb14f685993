/*
 * Creates and post-processes the images that the drawing code paints on. Canvases carry their
 * scale as the device pixel ratio, so painters work in scale-1 coordinates, while the blur, the
 * enlargement and the transposition work on raw pixels and have to convert or restore the scale
 * themselves. Shadows and state strips are both painted on temporary canvases first and then drawn
 * onto their destination.
 */
#include "Canvas.h"

#include <algorithm>
#include <vector>

namespace imggen {

QImage NewImage(int width, int height, QImage::Format format, qreal scale)
{
    QImage image(qRound(width * scale), qRound(height * scale), format);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage NewCanvas(int width, int height, qreal scale)
{
    QImage image = NewImage(width, height, QImage::Format_ARGB32_Premultiplied, scale);
    image.fill(Qt::transparent);
    return image;
}

QImage Enlarged(const QImage& image, qreal scale)
{
    // Fast transformation takes the nearest pixel and blends nothing, which keeps hand-set pixels
    // as hard-edged blocks.
    QImage out = image.scaled(qRound(image.width() * scale), qRound(image.height() * scale), Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    out.setDevicePixelRatio(scale);
    return out;
}

void BeginSmooth(QPainter& painter, QImage& image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
    // A radius of 20 on a 30 x 10 rectangle becomes 5, which gives a pill.
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QLinearGradient VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QColor WithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

namespace {

// One box-filter pass along rows (horizontal) or columns of a premultiplied image.
void BoxPass(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // The divisor stays the full window even at the edges. With radius 1 an opaque row starts with
    // (255 + 255 + 1) / 3 = 170, so shapes touching the border fade there.
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        // Pixels are accessed as QRgb, so the image must have a 32-bit format.
        auto at = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The sums need the original values after their pixels have been overwritten, hence the
        // copy of the line.
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb p = line[static_cast<std::size_t>(i)];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        // Fills the window around pixel 0; from then on each step drops one pixel and adds one, so
        // the cost does not grow with the radius.
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            // Rounded division keeps the result independent of the pass order.
            auto avg = [&](int s) { return (s + window / 2) / window; };
            // All four channels are rounded alike, so no colour can exceed its alpha and the pixel
            // remains valid premultiplied data.
            at(i) = qRgba(avg(sum[1]), avg(sum[2]), avg(sum[3]), avg(sum[0]));
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

void BoxBlur(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    // Three passes spread a shape by up to three times the radius, and whatever goes beyond the
    // image is lost.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, radius, true);
        BoxPass(image, radius, false);
    }
}

void PaintSoftShadow(QPainter& painter, QSize size, const QPainterPath& shape, QPointF offset, int blur,
                     const QColor& color)
{
    const qreal scale = painter.device()->devicePixelRatioF();
    // The shadow gets its own canvas so that the blur does not touch what the painter has already
    // drawn.
    QImage shadow = NewCanvas(size.width(), size.height(), scale);
    {
        // This scope ends the painter before BoxBlur changes the pixels directly.
        QPainter p;
        BeginSmooth(p, shadow);
        p.translate(offset);
        p.fillPath(shape, color);
    }
    // The blur counts pixels, not scale-1 units: a blur of 2 at scale 2 needs radius 4 to look the
    // same.
    BoxBlur(shadow, qRound(blur * scale));
    painter.drawImage(0, 0, shadow);
}

QImage StateStrip(int cellWidth, int cellHeight, int states, qreal scale,
                  const std::function<void(QPainter&, QRectF cell, int state)>& paintCell)
{
    QImage strip = NewCanvas(cellWidth * states, cellHeight, scale);
    for (int s = 0; s < states; ++s) {
        // Each cell is drawn on its own canvas so that nothing (a glow, a
        // shadow) bleeds into the neighbouring state.
        QImage cell = NewCanvas(cellWidth, cellHeight, scale);
        {
            QPainter p;
            BeginSmooth(p, cell);
            paintCell(p, QRectF(0, 0, cellWidth, cellHeight), s);
        }
        QPainter p(&strip);
        // The position is in scale-1 units: state 2 of a 26-wide cell goes to 52, which is pixel
        // 104 at scale 2.
        p.drawImage(s * cellWidth, 0, cell);
    }
    return strip;
}

QImage Transposed(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Width and height are already in pixels here, so the scale is not applied again but only
    // copied at the end.
    QImage out(src.height(), src.width(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(x))[y] = row[x];
    }
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

} // namespace imggen
