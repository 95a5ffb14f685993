#include "platform/ui/qt/QtRenderTarget.h"

#include "platform/ui/qt/QtFontWarmUp.h"

#include <QtGui/QFontMetrics>

#include <algorithm>

namespace SOUI::qt {

// Passes width and height because QRect's own right and bottom are inclusive, one less than those
// of CRect.
QRect ToQRect(const CRect& rc) { return QRect(rc.left, rc.top, rc.Width(), rc.Height()); }

QImage WrapImage(const SImage& image)
{
    return QImage(reinterpret_cast<const uchar*>(image.Pixels().data()), image.Width(), image.Height(),
                  image.Width() * 4, QImage::Format_ARGB32_Premultiplied);
}

QFont ToQFont(const SFontDesc& font)
{
    // Every font used here for drawing or measuring passes through this function, so the wait
    // comes before Qt resolves any of them.
    AwaitFontWarmUp();
    QFont f;
    // An empty face keeps the application's default family.
    if (!font.face.empty())
        f.setFamilies({QString::fromStdString(font.face)});
    // Qt rejects pixel sizes of 0 or less, so those become 12.
    f.setPixelSize(font.size > 0 ? font.size : 12);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strike);
    return f;
}

int ToQtTextFlags(unsigned format)
{
    int flags = 0;
    // Centre wins over right and bottom when both bits are set; with neither, text goes to the
    // left and top. Likewise DT_SINGLELINE below overrides DT_WORDBREAK.
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    return flags;
}

QtRenderTarget::QtRenderTarget(QPainter& painter) : painter_(painter) {}

void QtRenderTarget::DrawImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha)
{
    if (image.IsNull() || dst.IsRectEmpty() || src.IsRectEmpty() || alpha == 0)
        return;
    painter_.setOpacity(alpha / 255.0);
    // An image of another density than the screen's is resampled, not cut
    // to whole pixels (a 200 image on a screen of scale 150).
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, image.Scale() != 100);
    painter_.drawImage(ToQRect(dst), WrapImage(image), ToQRect(src));
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setOpacity(1.0);
}

void QtRenderTarget::TileImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha)
{
    if (image.IsNull() || dst.IsRectEmpty() || src.IsRectEmpty() || alpha == 0)
        return;
    QImage wrapped = WrapImage(image);
    const int w = std::max(image.ToLogical(src.Width()), 1), h = std::max(image.ToLogical(src.Height()), 1);
    painter_.save();
    painter_.setClipRect(ToQRect(dst), Qt::IntersectClip);
    painter_.setOpacity(alpha / 255.0);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, image.Scale() != 100);
    for (int y = dst.top; y < dst.bottom; y += h)
        for (int x = dst.left; x < dst.right; x += w)
            painter_.drawImage(QRect(x, y, w, h), wrapped, ToQRect(src));
    painter_.restore();
}

void QtRenderTarget::FillRect(const CRect& rc, SColor color)
{
    if (rc.IsRectEmpty() || !color.IsValid())
        return;
    painter_.fillRect(ToQRect(rc), QColor(color.r, color.g, color.b, color.a));
}

void QtRenderTarget::DrawRectangle(const CRect& rc, SColor color)
{
    if (rc.IsRectEmpty() || !color.IsValid())
        return;
    QColor c(color.r, color.g, color.b, color.a);
    painter_.fillRect(QRect(rc.left, rc.top, rc.Width(), 1), c);
    painter_.fillRect(QRect(rc.left, rc.bottom - 1, rc.Width(), 1), c);
    // The sides leave out the top and bottom rows, so a translucent colour is not blended twice at
    // the corners.
    painter_.fillRect(QRect(rc.left, rc.top + 1, 1, rc.Height() - 2), c);
    painter_.fillRect(QRect(rc.right - 1, rc.top + 1, 1, rc.Height() - 2), c);
}

void QtRenderTarget::DrawText(std::string_view text, const CRect& rc, const SFontDesc& font, SColor color,
                              unsigned format)
{
    if (text.empty() || rc.IsRectEmpty() || !color.IsValid())
        return;
    QFont f = ToQFont(font);
    painter_.setFont(f);
    painter_.setPen(QColor(color.r, color.g, color.b, color.a));
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (format & DT_END_ELLIPSIS)
        s = QFontMetrics(f).elidedText(s, Qt::ElideRight, rc.Width());
    painter_.drawText(ToQRect(rc), ToQtTextFlags(format), s);
}

CSize QtRenderTarget::MeasureText(std::string_view text, const SFontDesc& font, int maxWidth)
{
    return MeasureTextExtent(text, font, maxWidth);
}

// The outermost clip replaces the one set on the painter, and nested ones can only narrow it.
// save() comes first so that PopClip brings the previous clip back, along with the pen, font and
// other painter state.
void QtRenderTarget::PushClip(const CRect& rc)
{
    painter_.save();
    painter_.setClipRect(ToQRect(rc), depth_ == 0 ? Qt::ReplaceClip : Qt::IntersectClip);
    ++depth_;
}

void QtRenderTarget::PopClip()
{
    // A pop without a push is ignored, so it cannot restore a state saved by someone else.
    if (depth_ == 0)
        return;
    --depth_;
    painter_.restore();
}

} // namespace SOUI::qt

namespace SOUI {

namespace {

CSize MeasureWithQt(std::string_view text, const SFontDesc& font, int maxWidth)
{
    QFontMetrics fm(qt::ToQFont(font));
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (maxWidth > 0) {
        QRect r = fm.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
        return {r.width(), r.height()};
    }
    QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, s);
    return {r.width(), r.height()};
}

} // namespace

CSize MeasureTextExtent(std::string_view text, const SFontDesc& font, int maxWidth)
{
    if (STextExtentCache* cache = qt::TextExtents())
        return cache->Get(text, font, maxWidth, MeasureWithQt);
    return MeasureWithQt(text, font, maxWidth);
}

} // namespace SOUI
