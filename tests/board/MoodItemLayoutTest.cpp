/*
 * Checks the path from a mood layout string to the markup of one board item, and the hotkey text
 * shown with it. ParseMoodItemLayout turns an '@'-separated string into a MoodItemLayout, and
 * FormatMoodItem takes that layout, an item index, a button id and two texts and returns the
 * window markup. HotkeyLabel builds its text from HotkeyAssignments; the formatting tests pass
 * such labels in as plain strings, so the two halves are checked apart.
 */
#include "board/MoodItemLayout.h"
#include "board/HotkeyLabel.h"
#include "board/MoodItemTemplate.h"

#include <gtest/gtest.h>

namespace {

// Nine fields: 0 is the first column's x, the third field 2 the items per row, -15 the column
// offset and the fourth number's follower 0 the row offset. Four class names follow, and
// ButtonClass() answers with the third of them.
constexpr std::string_view kShipped = "0@5@2@-15@0@cls_moodbtn@cls_btn_add@cls_moodbtn_hk@cls_mood_hk_txt";

struct ParseCase {
    // The value 3 in the refused rows is the layout's own start value, so a refused string must
    // leave the numbers untouched.
    std::string_view value;
    bool taken;
    int firstX, perRow, columnOffset, rowOffset;
    std::string_view buttonClass;
};

TEST(MoodItemLayout, ParsesFieldsByCount)
{
    const ParseCase cases[] = {
        {kShipped, true, 0, 2, -15, 0, "cls_moodbtn_hk"},
        // Fewer than five fields: everything stays at its start value.
        {"0@5@2@-15", false, 3, 3, 3, 3, ""},
        {"", false, 3, 3, 3, 3, ""},
        // Five to eight fields: the numbers only.
        {"7@1@4@2@9@a@b@c", true, 7, 4, 2, 9, ""},
        // Items per row below 1 would leave rows without an end.
        {"0@5@0@-15@0", true, 0, 1, -15, 0, ""},
        {"0@5@-3@-15@0", true, 0, 1, -15, 0, ""},
        // Numbers are read like a C atoi: a leading number counts, junk is 0.
        {"12px@5@x@ -4@+6", true, 12, 1, -4, 6, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        MoodItemLayout layout;
        EXPECT_EQ(ParseMoodItemLayout(c.value, layout), c.taken);
        EXPECT_EQ(layout.firstColumnX, c.firstX);
        EXPECT_EQ(layout.itemsPerRow, c.perRow);
        EXPECT_EQ(layout.columnOffset, c.columnOffset);
        EXPECT_EQ(layout.rowOffset, c.rowOffset);
        EXPECT_EQ(layout.ButtonClass(), c.buttonClass);
    }
}

TEST(MoodItemLayout, ClassNamesAreCutTo63Characters)
{
    MoodItemLayout layout;
    const std::string longName(80, 'k');
    // The long name sits in the eighth field, the one ButtonClass() reads; the "d" behind it shows
    // that cutting one name does not shift the next.
    ASSERT_TRUE(ParseMoodItemLayout("0@5@2@-15@0@a@b@" + longName + "@d", layout));
    EXPECT_EQ(layout.ButtonClass(), longName.substr(0, 63));
    EXPECT_EQ(layout.classNames[3], "d");
}

TEST(MoodItemTemplate, RowStartAndContinuationWithTheShippedGrid)
{
    MoodItemLayout layout;
    ASSERT_TRUE(ParseMoodItemLayout(kShipped, layout));
    EXPECT_EQ(FormatMoodItem(layout, 0, 3600, "尴尬1", "Num 1"),
              "<window pos=\" 0,[0\" layout=\"vbox\" gravity=\"center\"><jt6button id=\"3600\" "
              "class=\"cls_moodbtn_hk\">尴尬1</jt6button><text extend_top=\"-6\" align=\"center\" "
              "size=\"-2,-1\">Num 1</text></window>");
    // With two items per row, index 1 continues the row and takes its x from the column offset
    // -15, while index 2 wraps and starts at the first column's x again.
    const std::string second = FormatMoodItem(layout, 1, 3601, "x", "");
    EXPECT_EQ(second.substr(0, 27), "<window pos=\"[-15,{0\" layou");
    EXPECT_NE(FormatMoodItem(layout, 2, 3602, "x", "").find("pos=\" 0,[0\""), std::string::npos);
    EXPECT_NE(second.find("size=\"-2,-1\"></text>"), std::string::npos) << "no hotkey, empty label";
}

TEST(MoodItemTemplate, MarkupCharactersStayText)
{
    MoodItemLayout layout;
    const std::string xml = FormatMoodItem(layout, 0, 4000, "a<b>&\"c\"", "Ctrl+<");
    EXPECT_NE(xml.find(">a&lt;b&gt;&amp;&quot;c&quot;</jt6button>"), std::string::npos);
    EXPECT_NE(xml.find(">Ctrl+&lt;</text>"), std::string::npos);
}

TEST(HotkeyLabel, AcceleratorTextOfTheAssignment)
{
    HotkeyAssignments hotkeys;
    hotkeys.Set(3600, 0x61);
    hotkeys.Set(3601, MakeHotkeyCode(kHotkeyCtrl | kHotkeyShift, 0x74));
    // The label names modifiers in a fixed order, Ctrl, Shift, Alt, whatever order the flags are
    // written in here.
    hotkeys.Set(3602, MakeHotkeyCode(kHotkeyAlt | kHotkeyCtrl | kHotkeyShift, 'K'));
    hotkeys.Set(3603, MakeHotkeyCode(kHotkeyAlt, 0xBA));
    hotkeys.Set(3604, 0x6E);
    hotkeys.Set(3605, MakeHotkeyCode(kHotkeyCtrl, 0x13)); // Pause: a key without a name
    EXPECT_EQ(HotkeyLabel(hotkeys, 3600), "Num 1");
    EXPECT_EQ(HotkeyLabel(hotkeys, 3601), "Ctrl+Shift+F5");
    EXPECT_EQ(HotkeyLabel(hotkeys, 3602), "Ctrl+Shift+Alt+K");
    EXPECT_EQ(HotkeyLabel(hotkeys, 3603), "Alt+;");
    EXPECT_EQ(HotkeyLabel(hotkeys, 3604), "Num Del");
    // A key without a name still keeps its modifier prefix, whereas an id with no assignment gives
    // an empty label.
    EXPECT_EQ(HotkeyLabel(hotkeys, 3605), "Ctrl+");
    EXPECT_EQ(HotkeyLabel(hotkeys, 3606), "");
}

} // namespace
