// The characters of the punctuation keys, read from the test stack's X
// server keyboard mapping.
#include "platform/os/KeyboardLayout.h"

#include "GlobalHotkeysTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace jt6test;
using jt6os::KeyboardCharacterForVirtualKey;

namespace {

constexpr uint32_t kVkOem1 = 0xBA, kVkOem3 = 0xC0;

class KeyboardLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("xcb"); }
    static void TearDownTestSuite() { s_app.reset(); }

    static std::unique_ptr<QGuiApplication> s_app;
};

std::unique_ptr<QGuiApplication> KeyboardLayoutTest::s_app;

TEST_F(KeyboardLayoutTest, DefaultLayoutGivesTheUsCharacters)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const std::pair<uint32_t, const char*> cases[] = {
        {0xBA, ";"}, {0xBB, "="},  {0xBC, ","}, {0xBD, "-"}, {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"},
        {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"}, {0x6D, "-"}, {0x6F, "/"}, {0x41, ""},
    };
    for (const auto& [vk, expected] : cases)
        EXPECT_EQ(KeyboardCharacterForVirtualKey(vk), expected) << "virtual key 0x" << std::hex << vk;
}

TEST_F(KeyboardLayoutTest, FollowsTheServersMapping)
{
    X11TestDisplay display;
    ASSERT_TRUE(display.Connected());
    const xcb_keycode_t semicolonKey = display.Keycode(keysym::Semicolon);
    const xcb_keycode_t commaKey = display.Keycode(keysym::Comma);
    ASSERT_NE(semicolonKey, 0);
    ASSERT_NE(commaKey, 0);

    // A layout with ö where ';' was and ';' on Shift of the comma key: the
    // key that gives ';' shows as ','.
    ASSERT_TRUE(display.SetKeysyms(semicolonKey, {keysym::Odiaeresis, keysym::OdiaeresisUpper}));
    ASSERT_TRUE(display.SetKeysyms(commaKey, {keysym::Comma, keysym::Semicolon}));
    EXPECT_EQ(KeyboardCharacterForVirtualKey(kVkOem1), ",");
    EXPECT_EQ(KeyboardCharacterForVirtualKey(kVkOem3), "`");

    // No key gives ';' at all.
    ASSERT_TRUE(display.SetKeysyms(commaKey, {keysym::Comma}));
    EXPECT_EQ(KeyboardCharacterForVirtualKey(kVkOem1), "");
}

} // namespace
