/*
 * Turns the board's grid description, one "@"-separated attribute in a layout resource, into
 * numbers and class names. Reading goes from the resource address to an XML document, then to the
 * named element and its attribute; parsing needs only the attribute's text. Each step that fails
 * logs its own reason and returns before the caller's layout is touched, so values set beforehand
 * survive.
 */
#include "board/MoodItemLayout.h"

#include "board/BoardLog.h"
#include "platform/ui/SApplication.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

// The fields are views into `value` and must not outlive it. Empty fields are kept, so "3@@4"
// gives "3", "" and "4", and an empty value gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view value)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = value.find('@', start);
        fields.push_back(value.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return fields;
        start = at + 1;
    }
}

// Leading blanks, an optional sign and decimal digits; anything else reads 0.
int ToInt(std::string_view field)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus has to go first.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    (void)end;
    // Digits followed by other text still count ("12px" reads 12); a number too large for int
    // gives 0.
    return ec == std::errc() ? value : 0;
}

std::string AddressOf(std::string_view layoutName)
{
    if (layoutName.find(':') == std::string_view::npos)
        return "LAYOUT:" + std::string(layoutName);
    return std::string(layoutName);
}

pugi::xml_node FindByName(const pugi::xml_node& root, std::string_view name)
{
    // Depth first in document order: an element is tested before its descendants, and the first
    // match wins.
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        if (name == node.attribute("name").value())
            return node;
        if (pugi::xml_node found = FindByName(node, name))
            return found;
    }
    return {};
}

} // namespace

bool ParseMoodItemLayout(std::string_view value, MoodItemLayout& layout)
{
    const std::vector<std::string_view> fields = SplitFields(value);
    if (fields.size() < 5)
        return false;
    layout.firstColumnX = ToInt(fields[0]);
    layout.spare = ToInt(fields[1]);
    // FormatMoodItem takes a remainder by this count, so a 0 here would be a division by zero.
    layout.itemsPerRow = std::max(1, ToInt(fields[2]));
    layout.columnOffset = ToInt(fields[3]);
    layout.rowOffset = ToInt(fields[4]);
    if (fields.size() >= 9) {
        for (std::size_t i = 0; i < layout.classNames.size(); ++i)
            layout.classNames[i] = std::string(fields[5 + i].substr(0, MoodItemLayout::kMaxClassNameLength));
    }
    return true;
}

bool ReadMoodItemLayout(const SOUI::SApplication& app, std::string_view layoutName, MoodItemLayout& layout)
{
    pugi::xml_document doc;
    const std::string address = AddressOf(layoutName);
    if (!app.LoadXmlDoc(doc, address)) {
        JT6_BOARD_ERROR("the board layout " + address + " did not load");
        return false;
    }
    const pugi::xml_node board = FindByName(doc.child("SOUI"), "moodwnd");
    const pugi::xml_attribute attr = board.attribute("moodItemLayout");
    // pugixml lets null nodes be queried, so this one test covers a missing root, element or
    // attribute.
    if (!attr) {
        JT6_BOARD_ERROR("the board layout " + address + " has no moodwnd with a moodItemLayout");
        return false;
    }
    if (!ParseMoodItemLayout(attr.value(), layout)) {
        JT6_BOARD_ERROR(std::string("moodItemLayout \"") + attr.value() + "\" has fewer than five fields");
        return false;
    }
    return true;
}
