/*
 * Copies an image pixel by pixel into a premultiplied Qt image of the same width and height.
 */
#include "tests/support/ImageConversion.h"

namespace jt6test {

QImage ToQImage(const SOUI::SImage& img)
{
    QImage q(img.Width(), img.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            q.setPixel(x, y, img.PixelAt(x, y));
    return q;
}

} // namespace jt6test
