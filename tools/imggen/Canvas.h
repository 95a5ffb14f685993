#pragma once

// Drawing helpers shared by the skin images and the icon: blank canvases,
// rounded shapes, soft shadows and strips of equal state cells.
//
// A canvas of scale 2 holds twice as many pixels each way and is painted in
// the coordinates of scale 1 (its device pixel ratio), so one drawing serves
// both densities.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>

namespace imggen {

// A fully transparent premultiplied ARGB image of this size at `scale`.
QImage NewCanvas(int width, int height, qreal scale = 1);

// An image of this size at `scale` in `format`, its pixels not yet set.
QImage NewImage(int width, int height, QImage::Format format, qreal scale);

// An image set pixel by pixel at scale 1 made for `scale`: every pixel
// becomes a block of pixels.
QImage Enlarged(const QImage& image, qreal scale);

// A painter on `image` with antialiasing and smooth pixmap transforms on.
void BeginSmooth(QPainter& painter, QImage& image);

// A rectangle with rounded corners (the radius is clipped to half the short side).
QPainterPath RoundedRect(const QRectF& rect, qreal radius);

// A vertical linear gradient over `rect` from `top` to `bottom`.
QLinearGradient VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);

// `color` with its alpha replaced (0..255).
QColor WithAlpha(QColor color, int alpha);

// Blurs every channel of a premultiplied image with three passes of a box
// filter of this radius (a close approximation of a Gaussian); pixels outside
// the image count as transparent.
void BoxBlur(QImage& image, int radius);

// Paints the soft shadow of `shape` (filled with `color`, moved by `offset`
// and blurred by `blur`) onto `painter`'s device, whose size is `size` (at
// scale 1; the blur grows with the device's scale).
void PaintSoftShadow(QPainter& painter, QSize size, const QPainterPath& shape, QPointF offset, int blur,
                     const QColor& color);

// An image of `states` cells of cellWidth x cellHeight side by side at
// `scale`; `paintCell` draws state s with the painter's origin at the cell's
// top-left corner and clipped to the cell.
QImage StateStrip(int cellWidth, int cellHeight, int states, qreal scale,
                  const std::function<void(QPainter&, QRectF cell, int state)>& paintCell);

// The image mirrored about its main diagonal: pixel (x, y) moves to (y, x).
QImage Transposed(const QImage& image);

} // namespace imggen
