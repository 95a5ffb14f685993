#pragma once

#include <array>
#include <string>
#include <string_view>

namespace SOUI {
class SApplication;
}

// How the board places its sound buttons in a tab's scroll view. The main
// window's layout carries it on the element named "moodwnd" as the attribute
// "moodItemLayout": nine fields separated by "@",
//   first column x @ spare @ items per row @ column offset @ row offset @
//   class 1 @ class 2 @ class 3 @ class 4
// The first item of a row sits `firstColumnX` from the view's left edge and
// `rowOffset` below the item before it; every further item of the row sits
// `columnOffset` from the right edge of the item before it (negative: the
// items overlap). Class 3 is the style class of every sound button; the
// others and the spare value are carried but not used.
struct MoodItemLayout {
    static constexpr std::size_t kMaxClassNameLength = 63;

    int firstColumnX = 3;
    int spare = 3;
    int itemsPerRow = 3;
    int columnOffset = 3;
    int rowOffset = 3;
    std::array<std::string, 4> classNames;

    // The class of the sound buttons (class 3).
    const std::string& ButtonClass() const { return classNames[2]; }
};

// Reads the attribute's value into `layout`. With at least five fields the
// five numbers are taken, with at least nine also the four class names (each
// cut to 63 characters); with fewer, those values stay as they were. A number
// field that is not a decimal number reads as 0; items per row is kept at
// least 1, so every row holds an item. Returns whether the numbers were taken.
[[nodiscard]] bool ParseMoodItemLayout(std::string_view value, MoodItemLayout& layout);

// Loads the layout resource `layoutName` ("LAYOUT:XML_MAINWND"; a name
// without ":" is taken as a "LAYOUT" name), finds the element named "moodwnd"
// below its root "SOUI" and parses its "moodItemLayout". Returns false (and
// leaves `layout` as it was) when the resource, the element or the attribute
// is missing.
[[nodiscard]] bool ReadMoodItemLayout(const SOUI::SApplication& app, std::string_view layoutName,
                                      MoodItemLayout& layout);
