// Hotkey combinations and the portal's trigger strings.
#include "platform/os/PortalTriggers.h"
#include "platform/os/IGlobalHotkeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace jt6os::hotkey_mod;

// Checks the conversion between key combinations and trigger strings with tables of cases: written
// and read back, read from other spellings, refused, and compared with what a desktop reports. The
// first two tests share this case type and the helper that does the reading half. The functions
// are called directly, so no portal or event loop is needed.
struct Case {
    uint32_t modifiers;
    uint32_t virtualKey;
    const char* trigger;
};

void ExpectReadsAs(const Case& c)
{
    // No case expects 0xFF or key 0, so a reader that returns true without setting its outputs
    // fails here.
    uint32_t modifiers = 0xFF;
    uint32_t virtualKey = 0;
    ASSERT_TRUE(jt6os::HotkeyForPortalTrigger(c.trigger, modifiers, virtualKey)) << c.trigger;
    EXPECT_EQ(modifiers, c.modifiers) << c.trigger;
    EXPECT_EQ(virtualKey, c.virtualKey) << c.trigger;
}

TEST(PortalTriggersTest, CombinationsBecomeTriggersAndComeBack)
{
    // Modifiers come out as CTRL, ALT, SHIFT, LOGO whatever order the flags are joined in, and
    // letters in lower case: all four with 0x41 give CTRL+ALT+SHIFT+LOGO+a.
    const Case cases[] = {
        {0, 0x61, "KP_1"},
        {0, 0x68, "KP_8"},
        {0, 0x60, "KP_0"},
        {0, 0x6E, "KP_Decimal"},
        {0, 0x6A, "KP_Multiply"},
        {Control, 0x74, "CTRL+F5"},
        {Control | Shift, 0x74, "CTRL+SHIFT+F5"},
        {Alt | Shift | Control | Win, 0x41, "CTRL+ALT+SHIFT+LOGO+a"},
        {Alt, 0x31, "ALT+1"},
        {Shift, 0x20, "SHIFT+space"},
        {0, 0x21, "Prior"},
        {0, 0x2E, "Delete"},
        {Control, 0xBA, "CTRL+semicolon"},
        {0, 0xC0, "grave"},
        {0, 0x87, "F24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jt6os::PortalTriggerForHotkey(c.modifiers, c.virtualKey), c.trigger);
        ExpectReadsAs(c);
    }
}

TEST(PortalTriggersTest, DesktopsOwnWordsAreReadToo)
{
    // These spellings are only read, never written. In Ctrl+Num++ the last plus is the key and not
    // a separator, which gives Control with 0x6B.
    const Case cases[] = {
        {0, 0x63, "Num+3"},        {Control | Shift, 0x74, "Ctrl+Shift+F5"},
        {Win, 0x41, "Meta+A"},     {Control, 0x6B, "Ctrl+Num++"},
        {0, 0x6E, "Num+."},        {Control, 0x1B, "Ctrl+Esc"},
        {Alt, 0x22, "Alt+PgDown"}, {Control, 0x41, "control+A"},
        {Shift, 0x44, "shift+d"},  {0, 0x0D, "Return"},
    };
    for (const Case& c : cases)
        ExpectReadsAs(c);
}

TEST(PortalTriggersTest, WhatNamesNoCombinationIsRefused)
{
    for (const char* trigger : {"", "CTRL+", "CTRL", "HYPER+a", "CTRL+a+b", "NoSuchKey", "eacute", "Control_L"}) {
        uint32_t modifiers = 7;
        // Preset to 7 to show that a refusal leaves both outputs alone.
        uint32_t virtualKey = 7;
        EXPECT_FALSE(jt6os::HotkeyForPortalTrigger(trigger, modifiers, virtualKey)) << trigger;
        EXPECT_EQ(modifiers, 7u) << trigger;
        EXPECT_EQ(virtualKey, 7u) << trigger;
    }
    EXPECT_EQ(jt6os::PortalTriggerForHotkey(16, 0x41), "");
    EXPECT_EQ(jt6os::PortalTriggerForHotkey(0, 0xE2), "");
    EXPECT_EQ(jt6os::PortalTriggerForHotkey(Control, 0), "");
}

TEST(PortalTriggersTest, ABoundTriggerIsTheCombinationOrItsMainKey)
{
    struct BindCase {
        const char* reported;
        uint32_t modifiers;
        uint32_t virtualKey;
        bool binds;
    };
    // Modifiers have to match exactly even where the main key may stand in: 1 binds keypad 1, but
    // Ctrl+1 does not.
    const BindCase cases[] = {
        {"KP_1", 0, 0x61, true},
        {"1", 0, 0x61, true}, // KDE Plasma folds the keypad into the main keys
        {"0", 0, 0x60, true},
        {".", 0, 0x6E, true},
        {"Ctrl+Shift+F5", Control | Shift, 0x74, true},
        {"2", 0, 0x61, false},
        {"Ctrl+1", 0, 0x61, false},
        {"KP_1", 0, 0x31, false}, // the other way round it is another key
        {"", 0, 0x61, false},     // bound to nothing
        {"Ctrl+F5", Control | Shift, 0x74, false},
    };
    for (const BindCase& c : cases)
        EXPECT_EQ(jt6os::TriggerBinds(c.reported, c.modifiers, c.virtualKey), c.binds) << c.reported;
}

} // namespace
