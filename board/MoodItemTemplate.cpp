/*
 * Writes the XML of one board item by filling the shared printf template with a grid position, an
 * id and three texts. The shorter overload supplies the layout's own button class and hands over
 * to the other, so both place items alike.
 */
#include "board/MoodItemTemplate.h"

#include <cstdio>
#include <string>

namespace {

std::string EscapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string FormatMoodItem(const MoodItemLayout& layout, int placed, int id, std::string_view caption,
                           std::string_view hotkeyLabel)
{
    return FormatMoodItem(layout, placed, id, layout.ButtonClass(), caption, hotkeyLabel);
}

std::string FormatMoodItem(const MoodItemLayout& layout, int placed, int id, std::string_view buttonClass,
                           std::string_view caption, std::string_view hotkeyLabel)
{
    // With three items per row and every offset 3, `placed` 3 starts a row and gives " 3,[3",
    // while `placed` 4 continues it and gives "[3,{0".
    const bool startsRow = placed % layout.itemsPerRow == 0;
    const char xMark = startsRow ? ' ' : '[';
    const int x = startsRow ? layout.firstColumnX : layout.columnOffset;
    const char yMark = startsRow ? '[' : '{';
    const int y = startsRow ? layout.rowOffset : 0;

    const std::string cls = EscapeXml(buttonClass);
    const std::string text = EscapeXml(caption);
    const std::string label = EscapeXml(hotkeyLabel);
    const std::string format(kMoodItemTemplate);

    // The first call only measures. Its result leaves out the terminator, so the second call gets
    // size + 1 and its zero byte lands on the string's own.
    const int size =
        std::snprintf(nullptr, 0, format.c_str(), xMark, x, yMark, y, id, cls.c_str(), text.c_str(), label.c_str());
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, format.c_str(), xMark, x, yMark, y, id, cls.c_str(), text.c_str(),
                  label.c_str());
    return out;
}
