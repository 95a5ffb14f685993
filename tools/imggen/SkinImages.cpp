#include "SkinImages.h"

#include "Canvas.h"
#include "Logo.h"
#include "Palette.h"

#include <cmath>
#include <numbers>

namespace imggen {

namespace {

using namespace palette;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QColor White(int alpha) { return WithAlpha(kWhite, alpha); }

// A centred cross of two strokes, `size` pixels across.
void PaintCross(QPainter& p, QPointF centre, qreal size, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    const qreal h = size / 2;
    p.drawLine(centre + QPointF(-h, -h), centre + QPointF(h, h));
    p.drawLine(centre + QPointF(-h, h), centre + QPointF(h, -h));
}

// An open chevron through three points.
void PaintChevron(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void FillAndStroke(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& line, qreal width = 1)
{
    p.fillPath(path, fill);
    p.strokePath(path, QPen(line, width));
}

// --- Buttons on the dark surface ------------------------------------------------

// Generic button, 8 states: normal, hover, pressed, disabled, then the same
// four while checked.
QImage BtnCommon(qreal scale)
{
    return StateStrip(52, 27, 8, scale, [](QPainter& p, QRectF cell, int s) {
        const QPainterPath body = RoundedRect(cell.adjusted(1.5, 1.5, -1.5, -1.5), 4);
        const bool checked = s >= 4;
        const QRectF r = body.boundingRect();
        switch (s % 4) {
        case 0:
            FillAndStroke(p, body,
                          VerticalGradient(r, checked ? kAccentDeep : kControlHover,
                                           checked ? kAccentDeep.darker(130) : kControl),
                          checked ? kAccent : kControlLine);
            break;
        case 1:
            FillAndStroke(p, body,
                          VerticalGradient(r, checked ? kAccent : kControlHover.lighter(115),
                                           checked ? kAccentDeep : kControlHover),
                          WithAlpha(kAccent, 200));
            break;
        case 2: FillAndStroke(p, body, VerticalGradient(r, kAccentDeep.darker(115), kAccentDeep), kAccent); break;
        default:
            FillAndStroke(p, body, WithAlpha(checked ? kAccentDeep : kControl, 110), WithAlpha(kControlLine, 110));
            break;
        }
        if (s % 4 != 2 && s % 4 != 3)
            p.fillRect(QRectF(r.left() + 4, r.top() + 1, r.width() - 8, 1), White(24));
    });
}

// Stop button of the player bar: a ring with a square stop mark.
QImage BtnStop(qreal scale)
{
    return StateStrip(26, 26, 3, scale, [](QPainter& p, QRectF cell, int s) {
        const QPointF c = cell.center();
        QPainterPath ring;
        ring.addEllipse(c, 11.5, 11.5);
        const qreal mark = s == 2 ? 7 : 8;
        const QPainterPath square = RoundedRect(QRectF(c.x() - mark / 2, c.y() - mark / 2, mark, mark), 1.5);
        if (s == 0) {
            FillAndStroke(p, ring, White(16), White(70), 1.2);
            p.fillPath(square, kGlyph);
        } else if (s == 1) {
            PaintSoftShadow(p, cell.size().toSize(), ring, QPointF(0, 0), 1, WithAlpha(kAccent, 90));
            FillAndStroke(p, ring, WithAlpha(kAccent, 80), WithAlpha(kAccentBright, 240), 1.2);
            p.fillPath(square, kWhite);
        } else {
            FillAndStroke(p, ring, WithAlpha(kAccentDeep, 220), kAccent, 1.2);
            p.fillPath(square, kWhite);
        }
    });
}

// Close button of the main window's header.
QImage BtnClose0(qreal scale)
{
    return StateStrip(30, 30, 3, scale, [](QPainter& p, QRectF cell, int s) {
        const QPointF c = cell.center();
        if (s > 0) {
            QPainterPath disc;
            disc.addEllipse(c, 11, 11);
            p.fillPath(disc, s == 1 ? WithAlpha(kDanger, 235) : kDangerDeep);
        }
        PaintCross(p, c, 9, s == 0 ? kGlyphDim : kWhite, 1.6);
    });
}

// Small drop-down button with a downward chevron.
QImage DropBtn(qreal scale)
{
    return StateStrip(16, 16, 3, scale, [](QPainter& p, QRectF cell, int s) {
        const QPainterPath box = RoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 3);
        const QColor fill[] = {White(10), White(26), WithAlpha(kAccentDeep, 190)};
        const QColor line[] = {White(40), WithAlpha(kAccent, 190), kAccent};
        FillAndStroke(p, box, fill[s], line[s]);
        PaintChevron(p, {4.5, 6.5}, {8, 10}, {11.5, 6.5}, s == 0 ? kGlyph : kWhite);
    });
}

// The sound button: 170 x 47 on the board, stretched between 21-pixel ends.
// Normal is a faint outline so that the board reads as a calm grid; hover is
// a translucent blue glass, which is also how a playing button is marked.
QImage BtnCheckBlackBlue(qreal scale)
{
    return StateStrip(86, 50, 3, scale, [](QPainter& p, QRectF cell, int s) {
        const QRectF r = cell.adjusted(10.5, 4.5, -10.5, -6.5);
        const QPainterPath body = RoundedRect(r, 7);
        if (s == 0) {
            FillAndStroke(p, body, White(9), White(26));
            return;
        }
        PaintSoftShadow(p, cell.size().toSize(), body, QPointF(0, 0), 2, WithAlpha(kAccent, s == 1 ? 70 : 50));
        if (s == 1) {
            FillAndStroke(p, body, VerticalGradient(r, WithAlpha(kAccent, 120), WithAlpha(kAccentViolet, 88)),
                          WithAlpha(kAccentBright, 220));
            p.fillRect(QRectF(r.left() + 7, r.top() + 1, r.width() - 14, 1), White(60));
        } else {
            FillAndStroke(p, body, VerticalGradient(r, WithAlpha(kAccentDeep, 200), WithAlpha(kAccentDeep, 160)),
                          kAccent);
        }
    });
}

// Dark pill button with blue states, 8 states as BtnCommon, 12-pixel ends.
QImage BtnCheckBlackBlue2(qreal scale)
{
    return StateStrip(58, 34, 8, scale, [](QPainter& p, QRectF cell, int s) {
        const QRectF r = cell.adjusted(1.5, 1.5, -1.5, -1.5);
        const QPainterPath body = RoundedRect(r, 8);
        struct Look {
            QColor fill;
            QColor line;
        };
        const Look looks[] = {
            {White(12), White(40)},
            {WithAlpha(kAccent, 60), WithAlpha(kAccent, 200)},
            {WithAlpha(kAccentDeep, 190), kAccent},
            {White(6), White(20)},
            {WithAlpha(kAccent, 120), kAccent},
            {WithAlpha(kAccent, 160), kAccentBright},
            {WithAlpha(kAccentDeep, 220), kAccent},
            {WithAlpha(kAccent, 40), WithAlpha(kAccent, 80)},
        };
        FillAndStroke(p, body, looks[s].fill, looks[s].line);
    });
}

// --- Buttons on light dialog bodies ------------------------------------------

// Dialog button (OK, Cancel), 8 states as BtnCommon.
QImage BtnCheckWhiteBlue(qreal scale)
{
    return StateStrip(58, 34, 8, scale, [](QPainter& p, QRectF cell, int s) {
        const QRectF r = cell.adjusted(0.5, 0.5, -0.5, -1.5);
        const QPainterPath body = RoundedRect(r, 4);
        struct Look {
            QColor top;
            QColor bottom;
            QColor line;
        };
        const Look looks[] = {
            {kPaper, kPaperTint, kPaperLine},
            {QColor(0xf5, 0xfa, 0xff), kPaperHover, kAccent},
            {kPaperPress, QColor(0xe0, 0xec, 0xfb), kAccentDeep},
            {QColor(0xf6, 0xf7, 0xf9), QColor(0xf1, 0xf2, 0xf4), QColor(0xdb, 0xde, 0xe3)},
            {kPaperHover, kPaperPress, kAccent},
            {QColor(0xee, 0xf6, 0xff), kPaperHover, kAccentBright},
            {kPaperPress, kPaperPress, kAccentDeep},
            {QColor(0xf1, 0xf4, 0xf8), QColor(0xec, 0xf0, 0xf5), QColor(0xc9, 0xd6, 0xe6)},
        };
        // A one-pixel shadow under the button lifts it off the white body.
        p.fillPath(body.translated(0, 1), QColor(0x38, 0x5e, 0x8b, s % 4 == 3 ? 10 : 28));
        FillAndStroke(p, body, VerticalGradient(r, looks[s].top, looks[s].bottom), looks[s].line);
    });
}

// Close button of a dialog's caption bar.
QImage BtnClose(qreal scale)
{
    return StateStrip(38, 25, 3, scale, [](QPainter& p, QRectF cell, int s) {
        if (s > 0)
            p.fillRect(cell, s == 1 ? kDanger : kDangerDeep);
        PaintCross(p, cell.center(), 8, s == 0 ? White(200) : kWhite, 1.5);
    });
}

// --- Tabs, scroll bars, sliders and progress ---------------------------------

// Tab of the board: nothing at rest, a faint lift on hover, and a blue glow
// with an underline on the selected tab.
QImage TabSkin(qreal scale)
{
    return StateStrip(58, 24, 4, scale, [](QPainter& p, QRectF cell, int s) {
        const QRectF r = cell.adjusted(0.5, 1, -0.5, 0);
        QPainterPath top;
        top.addRoundedRect(r.adjusted(0, 0, 0, 6), 5, 5);
        QPainterPath clip;
        clip.addRect(cell);
        top = top.intersected(clip);
        if (s == 1) {
            p.fillPath(top, VerticalGradient(r, White(22), White(8)));
        } else if (s == 2) {
            p.fillPath(top, VerticalGradient(r, WithAlpha(kAccent, 16), WithAlpha(kAccent, 70)));
            QLinearGradient line(QPointF(0, 0), QPointF(cell.width(), 0));
            line.setColorAt(0, WithAlpha(kAccent, 0));
            line.setColorAt(0.2, kAccent);
            line.setColorAt(0.8, kAccentViolet);
            line.setColorAt(1, WithAlpha(kAccentViolet, 0));
            p.fillRect(QRectF(0, cell.height() - 2, cell.width(), 2), line);
        }
    });
}

// Thin vertical scroll bar: three state columns of 8 pixels; the upper row is
// the thumb and the lower row the rail.
QImage VScrollbar(bool white, qreal scale)
{
    QImage image = NewCanvas(24, 44, scale);
    QPainter p;
    BeginSmooth(p, image);
    for (int s = 0; s < 3; ++s) {
        const qreal thumbWidth = s == 0 ? 4 : 6;
        const QColor thumb = white ? White(150 + 45 * s) : (s == 2 ? kAccent : White(s == 0 ? 64 : 120));
        const QRectF thumbRect(s * 8 + (8 - thumbWidth) / 2, 1, thumbWidth, 20);
        p.fillPath(RoundedRect(thumbRect, thumbWidth / 2), thumb);
        const QRectF rail(s * 8 + 2, 23, 4, 20);
        p.fillPath(RoundedRect(rail, 2), White(white ? 30 + 15 * s : 10 + 7 * s));
    }
    return image;
}

QImage VScrollbarDark(qreal scale) { return VScrollbar(false, scale); }
QImage VScrollbarWhite(qreal scale) { return VScrollbar(true, scale); }
// The horizontal bar is the vertical one turned about the diagonal: three state
// rows of 8 pixels, the thumb in the left column and the rail in the right.
QImage HScrollbarDark(qreal scale) { return Transposed(VScrollbar(false, scale)); }
QImage HScrollbarWhite(qreal scale) { return Transposed(VScrollbar(true, scale)); }

// A rail or fill of a slider: a pill of `thickness` pixels centred in each
// state cell, in the four slider states normal, hover, dragging, disabled.
QImage Track(int cellWidth, int cellHeight, qreal thickness, bool filled, qreal scale)
{
    return StateStrip(cellWidth, cellHeight, 4, scale, [=](QPainter& p, QRectF cell, int s) {
        const QRectF r(0.5, (cell.height() - thickness) / 2, cell.width() - 1, thickness);
        const QPainterPath pill = RoundedRect(r, thickness / 2);
        if (!filled) {
            // A blue-grey that reads both on the dark board and on the light
            // transfer dialog.
            const int alpha[] = {96, 120, 136, 48};
            p.fillPath(pill, QColor(128, 140, 164, alpha[s]));
            return;
        }
        if (s == 3) {
            p.fillPath(pill, WithAlpha(kGlyphDim, 110));
            return;
        }
        const QColor top = s == 2 ? kAccent : kAccentBright;
        const QColor bottom = s == 2 ? kAccentDeep : kAccent;
        p.fillPath(pill, VerticalGradient(r, s == 1 ? top.lighter(110) : top, bottom));
    });
}

QImage SliderBg(qreal scale) { return Track(20, 8, 4, false, scale); }
QImage SliderPos(qreal scale) { return Track(17, 8, 4, true, scale); }
QImage ProgressBg(qreal scale) { return Track(7, 7, 4, false, scale); }
QImage ProgressBar(qreal scale) { return Track(7, 7, 4, true, scale); }

// The slider knob: white with a blue core, glowing on hover, blue while dragged.
QImage SliderThumb(qreal scale)
{
    return StateStrip(15, 15, 4, scale, [](QPainter& p, QRectF cell, int s) {
        const QPointF c = cell.center();
        QPainterPath knob;
        knob.addEllipse(c, 6, 6);
        if (s == 1)
            PaintSoftShadow(p, cell.size().toSize(), knob, QPointF(0, 0), 1, WithAlpha(kAccent, 200));
        else
            PaintSoftShadow(p, cell.size().toSize(), knob, QPointF(0, 0.8), 1, WithAlpha(kBlack, 120));
        QPainterPath core;
        if (s == 3) {
            p.fillPath(knob, WithAlpha(kGlyphDim, 200));
            return;
        }
        p.fillPath(knob, s == 2 ? VerticalGradient(knob.boundingRect(), kAccentBright, kAccent)
                                : VerticalGradient(knob.boundingRect(), kWhite, QColor(0xd9, 0xdf, 0xea)));
        core.addEllipse(c, s == 1 ? 2.6 : 2.2, s == 1 ? 2.6 : 2.2);
        p.fillPath(core, s == 2 ? kWhite : (s == 1 ? kAccentBright : kAccent));
    });
}

// The play progress fill, an opaque bright blue (stretched to 3 pixels high).
QImage ProgressVerticalBg(qreal scale)
{
    QImage image = NewImage(2, 110, QImage::Format_RGB32, scale);
    QPainter p(&image);
    QLinearGradient g(QPointF(0, 0), QPointF(0, 110));
    g.setColorAt(0, kAccentBright);
    g.setColorAt(0.5, kAccent);
    g.setColorAt(1, kAccentDeep);
    p.fillRect(QRectF(0, 0, 2, 110), g);
    return image;
}

// The rail under the play progress: a faint line with softer ends, set pixel
// by pixel (a pixel of it is a block of pixels at a higher scale).
QImage Split(qreal scale)
{
    QImage image = NewCanvas(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool edge = x == 0 || x == 4 || y == 0 || y == 2;
            const bool corner = (x == 0 || x == 4) && (y == 0 || y == 2);
            const int a = corner ? 10 : (edge ? 20 : 30);
            image.setPixel(x, y, qPremultiply(qRgba(255, 255, 255, a)));
        }
    return Enlarged(image, scale);
}

// The one-pixel separator between tabs: strongest in the middle.
QImage SplitV(qreal scale)
{
    QImage image = NewCanvas(1, 13);
    for (int y = 0; y < 13; ++y) {
        const int a = static_cast<int>(std::lround(44 * std::sin(std::numbers::pi * (y + 0.5) / 13)));
        image.setPixel(0, y, qPremultiply(qRgba(255, 255, 255, a)));
    }
    return Enlarged(image, scale);
}

// The hotkey switch: a track with a knob, 8 states: off normal, hover,
// pressed, disabled, then on normal, hover, pressed, disabled.
QImage BtnChkSwitch(qreal scale)
{
    return StateStrip(24, 12, 8, scale, [](QPainter& p, QRectF cell, int s) {
        const bool on = s >= 4;
        const int look = s % 4;
        const QRectF r = cell.adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath track = RoundedRect(r, r.height() / 2);
        if (look == 3)
            p.setOpacity(0.45);
        if (on) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, look == 1 ? kAccentBright : kAccent);
            g.setColorAt(1, look == 2 ? kAccentDeep : kAccentViolet);
            p.fillPath(track, g);
        } else {
            const QColor fill[] = {QColor(0x3a, 0x40, 0x55), QColor(0x46, 0x4d, 0x66), QColor(0x51, 0x59, 0x75),
                                   QColor(0x3a, 0x40, 0x55)};
            FillAndStroke(p, track, fill[look], White(26));
        }
        QPainterPath knob;
        knob.addEllipse(QPointF(on ? 18 : 6, 6), 4.2, 4.2);
        p.fillPath(knob.translated(0, 0.6), WithAlpha(kBlack, 70));
        p.fillPath(knob, on ? kWhite : (look == 2 ? kKnob : kGlyph));
    });
}

// --- Windows, dialogs, menus, the tip and the edit field ---------------------

// Soft drop shadow around every window; the window body covers the middle.
QImage Shadow(qreal scale)
{
    QImage image = NewCanvas(210, 143, scale);
    QPainter p;
    BeginSmooth(p, image);
    const QPainterPath body = RoundedRect(QRectF(5, 3, 200, 133), 7);
    PaintSoftShadow(p, QSize(210, 143), body, QPointF(0, 2), 2, WithAlpha(kBlack, 150));
    return image;
}

// The main window's surface, drawn for its exact 347 x 490 size: a header
// with the mark and an accent edge, the tab strip's base line, a recessed
// panel behind the tab pages, and the player bar at the bottom.
QImage Background(qreal scale)
{
    QImage image = NewCanvas(347, 490, scale);
    QPainter p;
    BeginSmooth(p, image);
    const QRectF all(0, 0, 347, 490);
    const QPainterPath body = RoundedRect(all, 8);
    p.fillPath(body, VerticalGradient(all, kSurfaceTop, kSurfaceBottom));
    p.setClipPath(body);

    const QRectF header(0, 0, 347, 54);
    p.fillRect(header, VerticalGradient(header, kHeaderTop, kHeaderBottom));
    QLinearGradient edge(QPointF(0, 0), QPointF(347, 0));
    edge.setColorAt(0, kAccent);
    edge.setColorAt(1, kAccentViolet);
    p.fillRect(QRectF(0, 0, 347, 2), edge);
    p.fillRect(QRectF(0, 53, 347, 1), White(14));
    p.fillRect(QRectF(0, 54, 347, 1), WithAlpha(kBlack, 60));
    p.setClipping(false);
    PaintLogo(p, 14, 13, 28);

    // Tab strip base line (the tabs are 24 pixels high from y 66).
    p.fillRect(QRectF(11, 89, 330, 1), White(20));

    // The panel behind the five tab pages.
    const QRectF panel(11, 90, 330, 353);
    QPainterPath pane;
    pane.addRoundedRect(panel.adjusted(0, -8, 0, 0), 6, 6);
    QPainterPath cut;
    cut.addRect(panel);
    pane = pane.intersected(cut);
    p.fillPath(pane, VerticalGradient(panel, WithAlpha(kPanel, 230), WithAlpha(kPanel, 160)));
    p.strokePath(pane, QPen(White(9), 1));

    // The player bar below the pages.
    const QRectF bar(6, 447, 335, 41);
    p.fillPath(RoundedRect(bar, 6), White(7));

    p.strokePath(RoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 8), QPen(White(18), 1));
    return image;
}

// Dialog surface: a 31-pixel dark caption bar over a white body.
QImage BgDlg(qreal scale)
{
    QImage image = NewImage(25, 66, QImage::Format_ARGB32_Premultiplied, scale);
    QPainter p(&image);
    const QRectF caption(0, 0, 25, 31);
    p.fillRect(caption, VerticalGradient(caption, kHeaderTop, kHeaderBottom));
    p.fillRect(QRectF(0, 0, 25, 1), White(22));
    p.fillRect(QRectF(0, 29, 25, 2), kAccent);
    p.fillRect(QRectF(0, 31, 25, 35), kPaper);
    return image;
}

// The rounded white frame of menus.
QImage BgRoundWhite(qreal scale)
{
    QImage image = NewCanvas(16, 14, scale);
    QPainter p;
    BeginSmooth(p, image);
    FillAndStroke(p, RoundedRect(QRectF(0.5, 0.5, 15, 13), 4), kPaper, kPaperLine);
    return image;
}

// Menu item: transparent at rest, a blue bar under the pointer.
QImage MenuItem(qreal scale)
{
    return StateStrip(100, 26, 2, scale, [](QPainter& p, QRectF cell, int s) {
        if (s == 0)
            return;
        const QRectF r = cell.adjusted(0, 1, 0, -1);
        p.fillPath(RoundedRect(r, 3), VerticalGradient(r, kAccent, kAccentDeep));
    });
}

// The arrow of a menu item with a sub-menu: grey, white on the blue bar.
QImage MenuArrow(qreal scale)
{
    return StateStrip(16, 16, 2, scale, [](QPainter& p, QRectF, int s) {
        PaintChevron(p, {6.5, 4.5}, {10, 8}, {6.5, 11.5}, s == 0 ? QColor(0x5d, 0x66, 0x77) : kWhite);
    });
}

// The tip bubble: a dark rounded body with a tail at its lower-left corner,
// where the tip window's anchor is.
QImage Tip2Bg(qreal scale)
{
    QImage image = NewCanvas(101, 44, scale);
    QPainter p;
    BeginSmooth(p, image);
    QPainterPath bubble = RoundedRect(QRectF(2.5, 2.5, 95, 31), 5);
    QPainterPath tail(QPointF(9, 33));
    tail.lineTo(4, 41.5);
    tail.lineTo(21, 33);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    PaintSoftShadow(p, QSize(101, 44), bubble, QPointF(0, 1.5), 1, WithAlpha(kBlack, 90));
    FillAndStroke(p, bubble, kHeaderTop, kControlLine);
    return image;
}

// The edit field: a white box with a crisp blue-grey border and an inner
// top line, stored with a small colour palette.
QImage EditBk(qreal scale)
{
    QImage image(258, 23, QImage::Format_Indexed8);
    const QList<QRgb> colours = {
        qRgb(0xff, 0xff, 0xff), // field
        kPaperLine.rgb(),       // border
        qRgb(0xe9, 0xee, 0xf4), // inner top line
        qRgb(0xe2, 0xe8, 0xef), // softened corner
    };
    image.setColorTable(colours);
    image.fill(0);
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x) {
        image.setPixel(x, 0, 1);
        image.setPixel(x, h - 1, 1);
        if (x > 0 && x < w - 1)
            image.setPixel(x, 1, 2);
    }
    for (int y = 0; y < h; ++y) {
        image.setPixel(0, y, 1);
        image.setPixel(w - 1, y, 1);
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        image.setPixel(corner, 3);
    return Enlarged(image, scale);
}

const SkinImage kImages[] = {
    {"image_btn_common_png", 416, 27, PixelKind::Alpha, BtnCommon},
    {"image_btn_stop_png", 78, 26, PixelKind::Alpha, BtnStop},
    {"image_btn_close0_png", 90, 30, PixelKind::Alpha, BtnClose0},
    {"image_dropbtn_png", 48, 16, PixelKind::Alpha, DropBtn},
    {"image_progress_bg_png", 28, 7, PixelKind::Alpha, ProgressBg},
    {"image_progress_bar_png", 28, 7, PixelKind::Alpha, ProgressBar},
    {"image_progress_vertical_bg_png", 2, 110, PixelKind::Opaque, ProgressVerticalBg},
    {"image_slider_thumb_png", 60, 15, PixelKind::Alpha, SliderThumb},
    {"image_shadow_png", 210, 143, PixelKind::Alpha, Shadow},
    {"image_vscrollbar_png", 24, 44, PixelKind::Alpha, VScrollbarDark},
    {"image_hscrollbar_png", 44, 24, PixelKind::Alpha, HScrollbarDark},
    {"image_vscrollbar_white_png", 24, 44, PixelKind::Alpha, VScrollbarWhite},
    {"image_hscrollbar_white_png", 44, 24, PixelKind::Alpha, HScrollbarWhite},
    {"image_bg_dlg_png", 25, 66, PixelKind::Alpha, BgDlg},
    {"image_edit_bk_png", 258, 23, PixelKind::Palette, EditBk},
    {"image_bg_round_white_png", 16, 14, PixelKind::Alpha, BgRoundWhite},
    {"image_btn_check_black_blue_png", 258, 50, PixelKind::Alpha, BtnCheckBlackBlue},
    {"image_btn_close_png", 114, 25, PixelKind::Alpha, BtnClose},
    {"image_btn_check_white_blue_png", 464, 34, PixelKind::Alpha, BtnCheckWhiteBlue},
    {"image_tip2_bg_png", 101, 44, PixelKind::Alpha, Tip2Bg},
    {"image_btn_chkswitch_png", 192, 12, PixelKind::Alpha, BtnChkSwitch},
    {"image_split_png", 5, 3, PixelKind::Alpha, Split},
    {"image_tab_skin_png", 232, 24, PixelKind::Alpha, TabSkin},
    {"btn_check_black_blue2_png", 464, 34, PixelKind::Alpha, BtnCheckBlackBlue2},
    {"image_bg_png", 347, 490, PixelKind::Alpha, Background},
    {"image_slider_bg_png", 80, 8, PixelKind::Alpha, SliderBg},
    {"image_slider_pos_png", 68, 8, PixelKind::Alpha, SliderPos},
    {"image_split_v_png", 1, 13, PixelKind::Alpha, SplitV},
    {"image_menu_item_png", 200, 26, PixelKind::Alpha, MenuItem},
    {"image_menu_arrow_png", 32, 16, PixelKind::Alpha, MenuArrow},
};

} // namespace

std::span<const SkinImage> SkinImages() { return kImages; }

QImage RenderSkinImage(const SkinImage& spec, qreal scale)
{
    const QImage image = spec.make(scale);
    switch (spec.kind) {
    case PixelKind::Opaque: return image.convertToFormat(QImage::Format_RGB32);
    case PixelKind::Palette: return image.convertToFormat(QImage::Format_Indexed8);
    case PixelKind::Alpha: break;
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace imggen
