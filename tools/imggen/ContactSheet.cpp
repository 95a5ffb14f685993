/*
 * Composes one large preview picture from the finished skin images. The mock-ups come first, at
 * fixed places: the main window on the left, the dialog, the menu and the tip to its right. Then
 * every image is laid out in rows below the dialog and the menu, and the sheet is cropped to the
 * height used. Images are looked up by name, and a missing one simply leaves a gap.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Palette.h"

#include <algorithm>

namespace imggen {

namespace {

// The result refers into `images`, or to a shared null image when the name is unknown, so the
// vector must outlive it. Drawing a null image does nothing.
const QImage& Find(const std::vector<NamedImage>& images, const char* name)
{
    static const QImage none;
    for (const NamedImage& n : images)
        if (n.name == QLatin1String(name))
            return n.image;
    return none;
}

// State `state` of an image cut into `states` equal cells side by side.
QImage Cell(const QImage& image, int states, int state)
{
    const int w = image.width() / states;
    return image.copy(state * w, 0, w, image.height());
}

// Draws `image` into `target` as a nine-grid with the given unstretched borders.
void NinePatch(QPainter& p, const QImage& image, const QRect& target, int l, int t, int r, int b)
{
    const int sw = image.width();
    const int sh = image.height();
    // Cut lines in the source. An 86-wide button cell with borders of 21 is cut at 0, 21, 65 and
    // 86, so only the middle 44 pixels stretch.
    const int xs[] = {0, l, sw - r, sw};
    const int ys[] = {0, t, sh - b, sh};
    // QRect::right() is the last pixel inside, hence the + 1. A target at x 11 and 170 wide gives
    // 11, 32, 160 and 181, so the middle grows to 128.
    const int xd[] = {target.left(), target.left() + l, target.right() + 1 - r, target.right() + 1};
    const int yd[] = {target.top(), target.top() + t, target.bottom() + 1 - b, target.bottom() + 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const QRect src(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            const QRect dst(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
            // A border of 0 makes its row or column of the grid empty.
            if (!src.isEmpty() && !dst.isEmpty())
                p.drawImage(dst, image, src);
        }
}

void Checker(QPainter& p, const QRect& area)
{
    // Squares are not clipped to the area; they can overhang it by a few pixels, which falls
    // within the 10-pixel gap between images.
    for (int y = area.top(); y < area.bottom(); y += 8)
        for (int x = area.left(); x < area.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8), ((x + y) / 8) % 2 ? QColor(0x50, 0x50, 0x58) : QColor(0x64, 0x64, 0x6c));
}

void MainWindow(QPainter& p, const std::vector<NamedImage>& images, QPoint at)
{
    p.save();
    p.translate(at);
    NinePatch(p, Find(images, "image_shadow_png"), QRect(0, 0, 357, 500), 5, 3, 5, 7);
    // The shadow reaches 5 pixels out at the sides, 3 above and 7 below: 5 + 347 + 5 = 357 and 3 +
    // 490 + 7 = 500. From here on, coordinates are those of the window surface.
    p.translate(5, 3);
    p.drawImage(0, 0, Find(images, "image_bg_png"));
    p.drawImage(347 - 30 - 5 - 6, 12, Cell(Find(images, "image_btn_close0_png"), 3, 0));
    const QImage& tab = Find(images, "image_tab_skin_png");
    for (int i = 0; i < 5; ++i) {
        // Tab 0 is shown selected and tab 2 hovered; the step of 65 is a 64-pixel tab plus its
        // separator.
        NinePatch(p, Cell(tab, 4, i == 0 ? 2 : (i == 2 ? 1 : 0)), QRect(11 + i * 65, 66, 64, 24), 10, 9, 10, 9);
        if (i < 4)
            p.drawImage(11 + i * 65 + 64, 66 + 6, Find(images, "image_split_v_png"));
    }
    const QImage& btn = Find(images, "image_btn_check_black_blue_png");
    for (int k = 0; k < 10; ++k) {
        // Columns are 155 apart though buttons are 170 wide: the images overlap by 15, but each
        // body is inset by 10.5 at the sides, which leaves 6 pixels between bodies.
        const QRect r(11 + (k % 2) * 155, 93 + (k / 2) * 57, 170, 47);
        const int state = k == 3 ? 1 : (k == 6 ? 2 : 0);
        if (k == 4) // a playing button: hover under normal
            NinePatch(p, Cell(btn, 3, 1), r, 21, 0, 21, 0);
        NinePatch(p, Cell(btn, 3, state), r, 21, 0, 21, 0);
    }
    const QImage& vs = Find(images, "image_vscrollbar_png");
    // The rail comes from the lower half of the normal column, then the thumb from the upper half
    // of the hover column is laid over it.
    NinePatch(p, vs.copy(0, 22, 8, 22), QRect(332, 93, 8, 350), 0, 4, 0, 4);
    NinePatch(p, vs.copy(8, 0, 8, 22), QRect(332, 93, 8, 180), 0, 4, 0, 4);
    NinePatch(p, Find(images, "image_split_png"), QRect(21, 443, 305, 3), 1, 1, 1, 1);
    p.drawImage(QRect(21, 443, 120, 3), Find(images, "image_progress_vertical_bg_png"));
    p.drawImage(22, 450, Cell(Find(images, "image_btn_stop_png"), 3, 0));
    const QImage& sbg = Find(images, "image_slider_bg_png");
    NinePatch(p, Cell(sbg, 4, 0), QRect(54, 456, 165, 8), 2, 2, 2, 2);
    NinePatch(p, Cell(Find(images, "image_slider_pos_png"), 4, 0), QRect(54, 456, 100, 8), 2, 2, 2, 2);
    // The 15-pixel knob starts at 147, which centres it on the end of the fill at 154.
    p.drawImage(54 + 93, 453, Cell(Find(images, "image_slider_thumb_png"), 4, 1));
    p.drawImage(224, 462, Cell(Find(images, "image_btn_chkswitch_png"), 8, 4));
    p.restore();
}

void Dialog(QPainter& p, const std::vector<NamedImage>& images, QPoint at)
{
    p.save();
    p.translate(at);
    NinePatch(p, Find(images, "image_shadow_png"), QRect(0, 0, 340, 146), 5, 3, 5, 7);
    // The 31-pixel top border keeps the caption bar unstretched while the rest grows to fit.
    NinePatch(p, Find(images, "image_bg_dlg_png"), QRect(5, 3, 330, 136), 0, 31, 0, 0);
    p.fillRect(QRect(5, 33, 330, 106), Qt::white);
    p.drawImage(5 + 330 - 38, 3, Cell(Find(images, "image_btn_close_png"), 3, 1));
    NinePatch(p, Find(images, "image_edit_bk_png").convertToFormat(QImage::Format_ARGB32), QRect(21, 47, 296, 28), 2, 2,
              2, 2);
    const QImage& b = Find(images, "image_btn_check_white_blue_png");
    p.drawImage(QRect(5 + 128, 33 + 52, 89, 41), Cell(b, 8, 0));
    p.drawImage(QRect(5 + 222, 33 + 52, 89, 41), Cell(b, 8, 1));
    p.restore();
}

void Menu(QPainter& p, const std::vector<NamedImage>& images, QPoint at)
{
    p.save();
    p.translate(at);
    // The height is three items of 26 plus a 5-pixel frame above and below: 88.
    NinePatch(p, Find(images, "image_bg_round_white_png"), QRect(0, 0, 150, 88), 5, 5, 5, 5);
    const QImage& item = Find(images, "image_menu_item_png");
    for (int i = 0; i < 3; ++i)
        NinePatch(p, Cell(item, 2, i == 1 ? 1 : 0), QRect(5, 5 + i * 26, 140, 26), 25, 2, 0, 2);
    p.drawImage(5 + 140 - 18, 5 + 5, Cell(Find(images, "image_menu_arrow_png"), 2, 0));
    p.drawImage(5 + 140 - 18, 5 + 26 + 5, Cell(Find(images, "image_menu_arrow_png"), 2, 1));
    p.translate(170, 0);
    // The wide left and bottom borders hold the whole tail of the bubble, so it is not distorted.
    NinePatch(p, Find(images, "image_tip2_bg_png"), QRect(0, 0, 220, 70), 30, 7, 9, 17);
    p.restore();
}

} // namespace

QImage ContactSheet(const std::vector<NamedImage>& images)
{
    const int scale = 2;
    const int width = 1400;
    QImage sheet(width, 2600, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x30, 0x36));
    QPainter p(&sheet);
    MainWindow(p, images, QPoint(10, 10));
    Dialog(p, images, QPoint(390, 10));
    Menu(p, images, QPoint(390, 180));

    int x = 390;
    int y = 300;
    int rowHeight = 0;
    for (const NamedImage& n : images) {
        // Images over 300 pixels wide stay at their own size; the others are doubled.
        const QSize size = n.image.size() * (n.image.width() > 300 ? 1 : scale);
        // Rows start at 390, clear of the main window, which ends at 367, and break before the
        // right margin of 10.
        if (x + size.width() > width - 10) {
            x = 390;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        const QRect area(QPoint(x, y), size);
        Checker(p, area);
        p.drawImage(area, n.image);
        x += size.width() + 10;
        rowHeight = std::max(rowHeight, size.height());
    }
    // At least 520 high, so that the main window, which ends at 510, is never cut off when there
    // are few images.
    return sheet.copy(0, 0, width, std::max(y + rowHeight + 10, 520));
}

} // namespace imggen
