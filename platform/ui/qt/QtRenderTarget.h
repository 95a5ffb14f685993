#pragma once

#include "platform/ui/IRenderTarget.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <vector>

namespace SOUI::qt {

// IRenderTarget on a QPainter (a widget or a premultiplied ARGB image).
class QtRenderTarget final : public IRenderTarget {
public:
    explicit QtRenderTarget(QPainter& painter);

    void DrawImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha) override;
    void TileImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha) override;
    void FillRect(const CRect& rc, SColor color) override;
    void DrawRectangle(const CRect& rc, SColor color) override;
    void DrawText(std::string_view text, const CRect& rc, const SFontDesc& font, SColor color,
                  unsigned format) override;
    CSize MeasureText(std::string_view text, const SFontDesc& font, int maxWidth) override;
    void PushClip(const CRect& rc) override;
    void PopClip() override;

private:
    QPainter& painter_;
    int depth_ = 0;
};

// A QImage that reads the pixels of `image` in place (valid while it lives).
QImage WrapImage(const SImage& image);
QFont ToQFont(const SFontDesc& font);
int ToQtTextFlags(unsigned format);
QRect ToQRect(const CRect& rc);

} // namespace SOUI::qt
