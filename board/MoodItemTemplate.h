#pragma once

#include "board/MoodItemLayout.h"

#include <string>
#include <string_view>

// The markup of one item of a board tab: a centred vertical box holding the
// sound button (its id, its style class, its caption) and under it the
// hotkey label, which reaches 6 pixels up into the button and spans the
// item's width. The position follows the grid of `layout`: the item that
// starts a row (placed % itemsPerRow == 0) goes to " <firstColumnX>,[<rowOffset>",
// any other to "[<columnOffset>,{0".
inline constexpr std::string_view kMoodItemTemplate =
    "<window pos=\"%c%d,%c%d\" layout=\"vbox\" gravity=\"center\"><jt6button id=\"%d\" class=\"%s\">%s</jt6button>"
    "<text extend_top=\"-6\" align=\"center\" size=\"-2,-1\">%s</text></window>";

// Fills the template for the item placed after `placed` others. The class,
// caption and label are written as XML text, so markup characters in them
// stay text.
std::string FormatMoodItem(const MoodItemLayout& layout, int placed, int id, std::string_view caption,
                           std::string_view hotkeyLabel);
// The same with a button class of the caller's (the add button's).
std::string FormatMoodItem(const MoodItemLayout& layout, int placed, int id, std::string_view buttonClass,
                           std::string_view caption, std::string_view hotkeyLabel);
