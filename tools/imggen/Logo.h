#pragma once

// The program's mark: a blue-to-violet rounded square with a white level
// meter of bars, drawn crisply at small sizes by snapping the bars to pixels.

#include <QImage>
#include <QPainter>

namespace imggen {

// Paints the mark into the square of `size` pixels whose top-left corner is
// (x, y); x and y are whole pixels.
void PaintLogo(QPainter& painter, int x, int y, int size);

// The mark alone on a transparent size x size image.
QImage LogoIcon(int size);

} // namespace imggen
