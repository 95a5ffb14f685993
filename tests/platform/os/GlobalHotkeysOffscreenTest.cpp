// The hotkey service and the keyboard lookups where Qt has no X server
// (the offscreen platform, as under Wayland).
#include "platform/core/Log.h"
#include "platform/os/GlobalHotkeys.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/VirtualKeys.h"

#include "GlobalHotkeysTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps every line logged while it is installed with SetLogMgr, at whatever level. The tag and
// message arrive as views, so they are copied into strings.
class RecordingLog final : public SOUI::ILogMgr {
public:
    bool Accepts(int, std::string_view) const override { return true; }
    void Write(int level, std::string_view tag, const char*, int, const char*, std::string_view message) override
    {
        entries.push_back({level, std::string(tag), std::string(message)});
    }
    struct Entry {
        int level;
        std::string tag;
        std::string message;
    };
    std::vector<Entry> entries;
};

// The suite shares one application object, because Qt allows only one QGuiApplication at a time in
// a process.
class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("offscreen"); }
    static void TearDownTestSuite() { s_app.reset(); }

    static std::unique_ptr<QGuiApplication> s_app;
};

std::unique_ptr<QGuiApplication> OffscreenTest::s_app;

TEST_F(OffscreenTest, HotkeysAreUnavailableAndSaySoOnce)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    RecordingLog log;
    // The log is a local object, so it has to be detached before the test returns. Only EXPECTs
    // stand between the two SetLogMgr calls: a failed ASSERT would return with the pointer still
    // set.
    SOUI::SetLogMgr(&log);
    bool fired = false;
    auto hotkeys = jt6os::CreateGlobalHotkeys([&](int, uint32_t, uint32_t) { fired = true; });
    EXPECT_FALSE(hotkeys->Available());
    EXPECT_FALSE(hotkeys->Register(3602, 0, 0x63));
    EXPECT_FALSE(hotkeys->Register(3600, jt6os::hotkey_mod::Control, 0x74));
    EXPECT_FALSE(hotkeys->Unregister(3602));
    SOUI::SetLogMgr(nullptr);

    // Creation, two refused Register calls and a refused Unregister leave one entry between them.
    // ASSERT ends the test here if the list is empty, before it is indexed.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].message.find("global hotkeys are unavailable"), std::string::npos);
    EXPECT_GE(log.entries[0].level, SOUI::LOG_LEVEL_WARN);
    EXPECT_FALSE(fired);
}

TEST_F(OffscreenTest, WithoutALogManagerTheLineGoesToStandardError)
{
    testing::internal::CaptureStderr();
    auto hotkeys = jt6os::CreateGlobalHotkeys({});
    // The capture ends before any method is called, so the line must be written during creation
    // itself.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(hotkeys->Available());
    EXPECT_NE(err.find("global hotkeys are unavailable"), std::string::npos) << err;
}

TEST_F(OffscreenTest, KeyboardCharactersComeFromTheUsLayout)
{
    // Pairs of a virtual key and its unshifted character: 0xBA gives ";" and not ":". Two keypad
    // keys, 0x6D and 0x6F, have a character as well, while 0x6A has none.
    const std::pair<uint32_t, const char*> cases[] = {
        {0xBA, ";"},
        {0xBB, "="},
        {0xBC, ","},
        {0xBD, "-"},
        {0xBE, "."},
        {0xBF, "/"},
        {0xC0, "`"},
        {0xDB, "["},
        {0xDC, "\\"},
        {0xDD, "]"},
        {0xDE, "'"},
        {0x6D, "-"},
        {0x6F, "/"},
        // Keys that are not punctuation have no character here.
        {0x41, ""},
        {0x31, ""},
        {0x70, ""},
        {0x6A, ""},
        {0x20, ""},
        {0xE2, ""},
        {0, ""},
    };
    for (const auto& [vk, expected] : cases)
        EXPECT_EQ(jt6os::KeyboardCharacterForVirtualKey(vk), expected) << "virtual key 0x" << std::hex << vk;
}

TEST(VirtualKeysTest, KeysymsNameTheKeyWindowsWouldReport)
{
    // Pairs of a keysym and the expected virtual key, with 0 for no key. Shift does not matter:
    // 0x21 (!) leads to 0x31, the key of the digit 1. NumLock does: KP_3 gives 0x63, but KP_Next,
    // on the same key, gives 0x22.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x61, 0x41},   {0x5a, 0x5a},   // a, Z
        {0x30, 0x30},   {0x21, 0x31},   // 0, ! (Shift+1)
        {0x3a, 0xBA},   {0x22, 0xDE},   // colon, quotedbl
        {0xffb3, 0x63}, {0xff9b, 0x22}, // KP_3, KP_Next (NumLock off)
        {0xffae, 0x6E}, {0xff9f, 0x2E}, // KP_Decimal, KP_Delete
        {0xffd5, 0x87}, {0xff8d, 0x0D}, // F24, KP_Enter
        {0xff61, 0x2A}, {0xfe20, 0x09}, // Print, ISO_Left_Tab
        {0xe9, 0},      {0xffe3, 0},    // eacute, Control_L: not keys we name
    };
    for (const auto& [keysym, vk] : cases)
        EXPECT_EQ(jt6os::VirtualKeyForKeysym(keysym), vk) << "keysym 0x" << std::hex << keysym;
}

TEST(VirtualKeysTest, EveryMappedKeyComesBackFromItsKeysym)
{
    int mapped = 0;
    for (uint32_t vk = 1; vk <= 0xFE; ++vk) {
        const uint32_t keysym = jt6os::KeysymForVirtualKey(vk);
        // A keysym of 0 means the virtual key has none, so there is nothing to map back. 0x2C
        // would come back as 0x2A.
        if (keysym == 0 || vk == 0x2C) // Snapshot shares Print's keysym
            continue;
        // Counted so that an empty table cannot pass: the sum below is 90, so at least 91 keys
        // must make the round trip.
        ++mapped;
        EXPECT_EQ(jt6os::VirtualKeyForKeysym(keysym), vk) << "virtual key 0x" << std::hex << vk;
    }
    // Letters, digits, keypad, F1..F24 and the named keys.
    EXPECT_GT(mapped, 26 + 10 + 10 + 24 + 20);
}

TEST(VirtualKeysTest, OnlyTheKeypadDigitsAndPointNeedNumLock)
{
    // Covers the whole byte range, so keypad keys outside the digits and point, such as 0x6A and
    // 0x6F, are checked to be false.
    for (uint32_t vk = 0; vk <= 0xFF; ++vk) {
        const bool expected = (vk >= 0x60 && vk <= 0x69) || vk == 0x6E;
        EXPECT_EQ(jt6os::IsNumLockKey(vk), expected) << "virtual key 0x" << std::hex << vk;
    }
}

} // namespace
