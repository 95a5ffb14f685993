// Global hotkeys on the test stack's X server, pressed through XTEST while
// another X client has the focus or holds combinations.
#include "platform/os/GlobalHotkeys.h"

#include "GlobalHotkeysTestSupport.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace jt6test;
using jt6os::CreateGlobalHotkeys;
namespace mod = jt6os::hotkey_mod;

namespace {

constexpr uint32_t kCtrlShift = mod::Control | mod::Shift;
constexpr uint32_t kVkF5 = 0x74, kVkF6 = 0x75, kVkF7 = 0x76, kVkF8 = 0x77, kVkNumpad3 = 0x63;

// Each test gets a fresh service whose hits go to recorder_, while display_ is a separate X
// connection for reading and changing the keyboard. The sink points into recorder_, so the
// recorder must outlive the service; hotkeys_ is declared after it and is therefore destroyed
// first.
class GlobalHotkeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("xcb"); }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        // Lock state belongs to the X server and outlasts a test, so both locks are brought to a
        // known state first. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(display_.Connected());
        ASSERT_TRUE(display_.SetLock(kNumLockMask, "Num_Lock", false));
        ASSERT_TRUE(display_.SetLock(kLockMask, "Caps_Lock", false));
        hotkeys_ = CreateGlobalHotkeys(recorder_.Sink());
        ASSERT_TRUE(hotkeys_->Available());
    }

    void TearDown() override
    {
        // The service goes first, so its grabs are released before lock keys are pressed and
        // before display_'s destructor restores the keyboard mapping.
        hotkeys_.reset();
        display_.SetLock(kNumLockMask, "Num_Lock", false);
        display_.SetLock(kLockMask, "Caps_Lock", false);
    }

    // Presses the sentinel combination and waits for it: every key pressed
    // before it has been delivered or dropped by then.
    void PressSentinelAndWait(int sentinelId)
    {
        // The caller must have registered Ctrl+Shift+F8 under sentinelId. The count is taken
        // before the press, so the wait is for a hit beyond those already recorded.
        const size_t before = recorder_.Hits().size();
        ASSERT_TRUE(PressKeys("ctrl+shift+F8"));
        ASSERT_TRUE(recorder_.WaitFor(before + 1));
        ASSERT_EQ(recorder_.Hits().back().id, sentinelId);
    }

    static std::unique_ptr<QGuiApplication> s_app;
    X11TestDisplay display_;
    HotkeyRecorder recorder_;
    std::unique_ptr<jt6os::IGlobalHotkeys> hotkeys_;
};

std::unique_ptr<QGuiApplication> GlobalHotkeysTest::s_app;

TEST_F(GlobalHotkeysTest, FiresWhileAnotherClientHasTheFocusWithAnyLockState)
{
    // With the focus on another client, the key events would normally go there, so a hit shows
    // that the service does not depend on focus.
    PeerClient peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Command("focus"), "focused");
    ASSERT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF5));

    struct Locks {
        const char* name;
        bool numLock;
        bool capsLock;
    };
    // X matches a key grab's modifiers exactly, lock bits included. One combination therefore has
    // four variants: bare, with NumLock, with CapsLock and with both.
    const Locks cases[] = {{"no lock", false, false},
                           {"NumLock", true, false},
                           {"CapsLock", false, true},
                           {"NumLock and CapsLock", true, true}};
    for (const Locks& locks : cases) {
        SCOPED_TRACE(locks.name);
        ASSERT_TRUE(display_.SetLock(kNumLockMask, "Num_Lock", locks.numLock));
        ASSERT_TRUE(display_.SetLock(kLockMask, "Caps_Lock", locks.capsLock));
        const size_t before = recorder_.Hits().size();
        ASSERT_TRUE(PressKeys("ctrl+shift+F5"));
        ASSERT_TRUE(recorder_.WaitFor(before + 1));
        // The modifiers reported are those registered, without the lock bits that were on during
        // the press.
        EXPECT_EQ(recorder_.Hits().back(), (HotkeyHit{3600, kCtrlShift, kVkF5}));
    }
    // Four presses must give four hits; a press reported twice would raise the total.
    EXPECT_EQ(recorder_.Hits().size(), std::size(cases));
}

TEST_F(GlobalHotkeysTest, ModifiersMustMatchExactly)
{
    ASSERT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF5));
    ASSERT_TRUE(hotkeys_->Register(3601, 0, kVkF5));
    ASSERT_TRUE(hotkeys_->Register(3700, kCtrlShift, kVkF8));
    // Nothing is registered for Ctrl+F5. Neither the hotkey with one modifier more nor the bare F5
    // may take it.
    ASSERT_TRUE(PressKeys("ctrl+F5"));
    ASSERT_TRUE(PressKeys("F5"));
    PressSentinelAndWait(3700);
    // One hit is from the bare F5 and one from the sentinel. Ctrl+F5 would have made it three.
    ASSERT_EQ(recorder_.Hits().size(), 2u);
    EXPECT_EQ(recorder_.Hits()[0], (HotkeyHit{3601, 0, kVkF5}));
}

TEST_F(GlobalHotkeysTest, KeypadDigitFiresOnlyWithNumLockOn)
{
    ASSERT_TRUE(hotkeys_->Register(3602, 0, kVkNumpad3));
    ASSERT_TRUE(hotkeys_->Register(3700, kCtrlShift, kVkF8));
    // The key by its keycode: with NumLock off it is Page Down, with it on 3.
    const std::string keypad3 = std::to_string(display_.Keycode(keysym::KP3));

    ASSERT_TRUE(PressKeys(keypad3));
    PressSentinelAndWait(3700);
    // The one hit is the sentinel's.
    EXPECT_EQ(recorder_.Hits().size(), 1u) << "keypad 3 fired with NumLock off";

    ASSERT_TRUE(display_.SetLock(kNumLockMask, "Num_Lock", true));
    ASSERT_TRUE(PressKeys(keypad3));
    // The count is a total that includes the sentinel, so the keypad's hit is the second, at index
    // 1.
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(recorder_.Hits()[1], (HotkeyHit{3602, 0, kVkNumpad3}));
}

TEST_F(GlobalHotkeysTest, CombinationHeldByAnotherClientIsRefusedWithoutPartialGrab)
{
    PeerClient peer;
    ASSERT_TRUE(peer.Started());
    // The peer takes a keysym in hexadecimal, here F6, followed by the X modifier mask in decimal.
    const std::string f6 = "ffc3 " + std::to_string(kControlMask | kShiftMask);

    ASSERT_EQ(peer.Command("grab " + f6 + " all"), "ok");
    EXPECT_FALSE(hotkeys_->Register(3600, kCtrlShift, kVkF6));
    ASSERT_EQ(peer.Command("ungrab ffc3"), "ok");

    // The peer holds only the NumLock variant: the other three were taken by
    // the service for a moment and must be free again.
    ASSERT_EQ(peer.Command("grab ffc3 " + std::to_string(kControlMask | kShiftMask | kNumLockMask) + " one"), "ok");
    EXPECT_FALSE(hotkeys_->Register(3600, kCtrlShift, kVkF6));
    ASSERT_EQ(peer.Command("ungrab ffc3"), "ok");
    // The peer can take all variants only if the failed Register left none of them grabbed; a
    // leftover would be answered with "fail".
    EXPECT_EQ(peer.Command("grab " + f6 + " all"), "ok");
    ASSERT_EQ(peer.Command("ungrab ffc3"), "ok");

    // Free again, the id was never taken.
    EXPECT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF6));
}

TEST_F(GlobalHotkeysTest, UnregisterReleasesTheCombination)
{
    PeerClient peer;
    ASSERT_TRUE(peer.Started());
    const std::string f7 = "grab ffc4 " + std::to_string(kControlMask | kShiftMask) + " all";
    ASSERT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF7));
    // This refusal shows that the service really holds the key, so the "ok" after Unregister is
    // due to the release.
    EXPECT_EQ(peer.Command(f7), "fail");
    EXPECT_TRUE(hotkeys_->Unregister(3600));
    EXPECT_EQ(peer.Command(f7), "ok");
}

TEST_F(GlobalHotkeysTest, DestroyingTheServiceReleasesEveryCombination)
{
    PeerClient peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF7));
    // TearDown resets the pointer again, which does nothing once it is null.
    hotkeys_.reset();
    EXPECT_EQ(peer.Command("grab ffc4 " + std::to_string(kControlMask | kShiftMask) + " all"), "ok");
}

TEST_F(GlobalHotkeysTest, RegistrationRules)
{
    ASSERT_TRUE(hotkeys_->Register(1, kCtrlShift, kVkF5));
    EXPECT_FALSE(hotkeys_->Register(1, mod::Alt, kVkF6)) << "same id again";
    EXPECT_FALSE(hotkeys_->Register(2, kCtrlShift, kVkF5)) << "same combination, other id";
    // The ids here differ, so the refusal of 0x2C can come only from the key: both virtual keys
    // share one keysym.
    ASSERT_TRUE(hotkeys_->Register(3, kCtrlShift, 0x2A));
    EXPECT_FALSE(hotkeys_->Register(4, kCtrlShift, 0x2C)) << "Print and Snapshot are the same key";
    EXPECT_FALSE(hotkeys_->Register(5, 0x10, kVkF6)) << "unknown modifier flag";
    EXPECT_FALSE(hotkeys_->Register(6, 0, 0)) << "no key";
    EXPECT_FALSE(hotkeys_->Register(7, 0, 0xFF)) << "key outside the table";
    EXPECT_FALSE(hotkeys_->Unregister(99));

    // Refused calls must leave nothing behind. Id 2 and Alt+F6 were each turned down above, and
    // both are accepted below once id 1 is released.
    EXPECT_TRUE(hotkeys_->Unregister(1));
    EXPECT_FALSE(hotkeys_->Unregister(1));
    EXPECT_TRUE(hotkeys_->Register(2, kCtrlShift, kVkF5)) << "the combination is free again";
    EXPECT_TRUE(hotkeys_->Register(1, mod::Alt, kVkF6)) << "the id is free again";
}

TEST_F(GlobalHotkeysTest, EveryNamedKeyHasAPlaceOnTheDefaultKeyboard)
{
    std::vector<uint32_t> keys;
    for (uint32_t vk = 0x30; vk <= 0x39; ++vk)
        keys.push_back(vk);
    for (uint32_t vk = 0x41; vk <= 0x5A; ++vk)
        keys.push_back(vk);
    for (uint32_t vk = 0x60; vk <= 0x6F; ++vk)
        if (vk != 0x6C)
            keys.push_back(vk);
    for (uint32_t vk = 0x70; vk <= 0x7B; ++vk)
        keys.push_back(vk);
    for (uint32_t vk : {0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2A, 0x2D,
                        0x2E, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE})
        keys.push_back(vk);

    // The default keyboard stops at F12: F13..F24 go on spare keycodes.
    for (uint32_t vk = 0x7C; vk <= 0x87; ++vk) {
        // The mapping is read anew on each call, so a keycode filled in the previous round no
        // longer counts as unused.
        const xcb_keycode_t spare = display_.UnusedKeycode();
        ASSERT_NE(spare, 0);
        // F13 to F24 have consecutive keysyms: 0x7C adds 0 and gives F13, 0x87 adds 11 and gives
        // F24.
        ASSERT_TRUE(display_.SetKeysyms(spare, {keysym::F13 + (vk - 0x7C)}));
        keys.push_back(vk);
    }
    // Let the service see the new keys before it looks them up.
    ASSERT_TRUE(hotkeys_->Register(3700, kCtrlShift, kVkF8));
    PressSentinelAndWait(3700);

    // F8 is in the list and Ctrl+Shift+F8 already belongs to the sentinel, so Alt is added to keep
    // the combinations apart. The virtual key doubles as the id; the largest, 0xDE or 222, stays
    // clear of 1000 and 3700.
    const uint32_t all = mod::Control | mod::Shift | mod::Alt;
    for (uint32_t vk : keys)
        EXPECT_TRUE(hotkeys_->Register(int(vk), all, vk)) << "virtual key 0x" << std::hex << vk;
    // This one is not unregistered below; it goes when TearDown destroys the service.
    EXPECT_TRUE(hotkeys_->Register(1000, mod::Win, kVkF5)) << "Win";
    for (uint32_t vk : keys)
        EXPECT_TRUE(hotkeys_->Unregister(int(vk)));
}

TEST_F(GlobalHotkeysTest, FollowsTheKeyWhenTheKeyboardMappingChanges)
{
    ASSERT_TRUE(hotkeys_->Register(3600, kCtrlShift, kVkF5));
    ASSERT_TRUE(hotkeys_->Register(3700, kCtrlShift, kVkF8));
    const xcb_keycode_t oldKey = display_.Keycode(keysym::F5);
    const xcb_keycode_t newKey = display_.UnusedKeycode();
    ASSERT_NE(oldKey, 0);
    ASSERT_NE(newKey, 0);
    // F5 is put on the new key before it is taken off the old one, so the keysym is on some key
    // throughout.
    ASSERT_TRUE(display_.SetKeysyms(newKey, {keysym::F5}));
    ASSERT_TRUE(display_.SetKeysyms(oldKey, {}));

    // The mapping change reaches the service before the sentinel.
    PressSentinelAndWait(3700);
    // Pressed by keycode, so it is certain which physical key is used. The hit must still name F5,
    // the virtual key that was registered.
    ASSERT_TRUE(PressKeys("ctrl+shift+" + std::to_string(newKey)));
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(recorder_.Hits()[1], (HotkeyHit{3600, kCtrlShift, kVkF5}));
}

TEST_F(GlobalHotkeysTest, SinkMayUnregisterTheHotkeyItReceives)
{
    std::unique_ptr<jt6os::IGlobalHotkeys> hotkeys;
    std::vector<HotkeyHit> hits;
    QEventLoop loop;
    // The sink calls back into the service that is just delivering to it, so the service must bear
    // losing the entry during the call. The lambda refers to the pointer, which is therefore
    // declared before the service is created.
    hotkeys = CreateGlobalHotkeys([&](int id, uint32_t modifiers, uint32_t virtualKey) {
        hits.push_back({id, modifiers, virtualKey});
        EXPECT_TRUE(hotkeys->Unregister(id));
        loop.quit();
    });
    // Drops the fixture's service, leaving the one with the unregistering sink as the only one.
    hotkeys_.reset();
    ASSERT_TRUE(hotkeys->Register(3600, kCtrlShift, kVkF5));
    ASSERT_TRUE(PressKeys("ctrl+shift+F5"));
    // Ends the loop after five seconds if no hit comes; the size check then fails instead of the
    // test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (HotkeyHit{3600, kCtrlShift, kVkF5}));
    // The id is already gone, so the Unregister made inside the sink took effect.
    EXPECT_FALSE(hotkeys->Unregister(3600));
}

} // namespace
