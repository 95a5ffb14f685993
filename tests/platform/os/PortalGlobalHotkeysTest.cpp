// The portal hotkey service against a GlobalShortcuts portal of the test's
// own on the test stack's session bus, in both ways desktops bind shortcuts.
#include "platform/os/PortalGlobalHotkeys.h"
#include "platform/core/Log.h"
#include "platform/os/GlobalHotkeys.h"

#include "FakeShortcutsPortal.h"
#include "GlobalHotkeysTestSupport.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using jt6os::hotkey_mod::Control;
using jt6os::hotkey_mod::Shift;
using jt6test::FakeShortcutsPortal;
using jt6test::HotkeyHit;

// Registers hotkeys and checks both ends: what the fake portal holds as bound shortcuts, and what
// the recorder receives when the fake activates one. The parameterised tests build the service
// directly and run once for each binding style. The Wayland tests set WAYLAND_DISPLAY and go
// through the factory functions instead, to see which service comes back and what it logs. Waits
// for the portal have a time limit, so a lost signal fails a test instead of hanging it.
constexpr uint32_t kNumpad1 = 0x61, kNumpad3 = 0x63, kF5 = 0x74;

std::string Caption(int id) { return id == 3600 ? "Applause" : "Sound " + std::to_string(id); }

// Runs the event loop until `done` holds; false after five seconds.
bool WaitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // What the portal changes reaches the test through the event loop, so the loop has to run
        // between checks. The 50 ms limit brings control back to the deadline.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class PortalHotkeysTest : public ::testing::TestWithParam<FakeShortcutsPortal::Binding> {
protected:
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("offscreen"); }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        portal = std::make_unique<FakeShortcutsPortal>(GetParam());
        service = std::make_unique<jt6os::PortalGlobalHotkeys>(recorder.Sink(), Caption, portal->Service());
    }

    void TearDown() override
    {
        // The service goes while its portal is still there to answer it. The recorder is a member
        // and outlives both, so the sink stays usable until the service is gone.
        service.reset();
        portal.reset();
    }

    static std::unique_ptr<QGuiApplication> s_app;
    jt6test::HotkeyRecorder recorder;
    std::unique_ptr<FakeShortcutsPortal> portal;
    std::unique_ptr<jt6os::PortalGlobalHotkeys> service;
};

std::unique_ptr<QGuiApplication> PortalHotkeysTest::s_app;

TEST_P(PortalHotkeysTest, RegisteredHotkeysAreBoundAndFire)
{
    ASSERT_TRUE(service->Available());
    ASSERT_TRUE(service->Register(3600, 0, kNumpad1));
    ASSERT_TRUE(service->Register(3605, Control | Shift, kF5));

    // One session under the program's fixed token, described by the captions.
    const auto sessions = portal->Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions.begin()->ends_with("/velkor_jt6")) << *sessions.begin();
    const auto bound = portal->Bound();
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound.at("hotkey-3600-KP_1").description, "Applause");
    // With SessionOptions the fake reports the keypad key as a plain 1, and Register returned true
    // all the same: the main-block digit counts as the keypad key that was asked for.
    EXPECT_EQ(bound.at("hotkey-3600-KP_1").trigger,
              GetParam() == FakeShortcutsPortal::Binding::SessionOptions ? "1" : "KP_1");
    EXPECT_EQ(bound.at("hotkey-3605-CTRL+SHIFT+F5").description, "Sound 3605");

    // Activated in the opposite order to registration, so the hits below show that each activation
    // finds its own id.
    portal->Activate("hotkey-3605-CTRL+SHIFT+F5");
    portal->Activate("hotkey-3600-KP_1");
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.Hits(), (std::vector<HotkeyHit>{{3605, Control | Shift, kF5}, {3600, 0, kNumpad1}}));
}

TEST_P(PortalHotkeysTest, WhatTheDesktopDoesNotBindFailsLikeARefusedGrab)
{
    portal->Hold("CTRL+F5");
    EXPECT_FALSE(service->Register(3601, Control, kF5));
    ASSERT_TRUE(service->Register(3600, 0, kNumpad1));
    EXPECT_FALSE(service->Register(3600, 0, kNumpad3)) << "an id registers once";
    EXPECT_FALSE(service->Register(3602, 0, kNumpad1)) << "a combination belongs to one id";
    EXPECT_FALSE(service->Register(3603, 0x10, kF5)) << "unknown modifier";
    EXPECT_FALSE(service->Register(3603, 0, 0xE2)) << "a key without a keysym";

    // The desktop binds nothing to the refused id; the service's own
    // refusals leave it nothing to say.
    EXPECT_EQ(service->DesktopBinding(3601), jt6os::HotkeyCombination{});
    EXPECT_FALSE(service->DesktopBinding(3600));
    EXPECT_FALSE(service->DesktopBinding(3602));

    // The refused shortcut never fires; the bound one still does.
    portal->Activate("hotkey-3601-CTRL+F5");
    // The refused id was activated first, so a stray hit from it would be the one WaitFor(1) sees,
    // and the comparison would fail.
    portal->Activate("hotkey-3600-KP_1");
    ASSERT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(recorder.Hits(), (std::vector<HotkeyHit>{{3600, 0, kNumpad1}}));
}

TEST_P(PortalHotkeysTest, UnregisteringReleasesTheShortcutsOnceTheLoopRuns)
{
    ASSERT_TRUE(service->Register(3600, 0, kNumpad1));
    ASSERT_TRUE(service->Register(3602, 0, kNumpad3));
    ASSERT_TRUE(service->Unregister(3600));
    EXPECT_FALSE(service->Unregister(3600));
    // Unregister does not wait for the portal to drop the shortcut, so the bound set is polled
    // while the loop runs.
    ASSERT_TRUE(WaitUntil([&] { return portal->Bound().size() == 1; }));
    EXPECT_TRUE(portal->Bound().contains("hotkey-3602-KP_3"));

    // The combination is free for another id at once.
    ASSERT_TRUE(service->Register(3601, 0, kNumpad1));
    ASSERT_TRUE(service->Unregister(3601));
    ASSERT_TRUE(service->Unregister(3602));
    EXPECT_TRUE(WaitUntil([&] { return portal->Sessions().empty(); }));
}

// The user moves a shortcut in the desktop's settings, takes its key away
// and gives back the one asked for; the desktop names triggers its own way.
TEST_P(PortalHotkeysTest, AShortcutTheUserMovesInTheDesktopFollowsTheDesktop)
{
    std::vector<int> told;
    service->SetBindingListener([&](int id) { told.push_back(id); });
    ASSERT_TRUE(service->Register(3600, 0, kNumpad1));
    ASSERT_TRUE(service->Register(3602, 0, kNumpad3));
    // A shortcut bound as asked is no news: the listener stays silent even where KP_1 is reported
    // as 1.
    EXPECT_TRUE(told.empty());

    portal->Rebind("hotkey-3600-KP_1", "Ctrl+F9");
    ASSERT_TRUE(WaitUntil([&] { return told.size() == 1; }));
    EXPECT_EQ(told[0], 3600);
    EXPECT_EQ(service->DesktopBinding(3600), (jt6os::HotkeyCombination{Control, 0x78}));
    EXPECT_FALSE(service->DesktopBinding(3602));
    portal->Activate("hotkey-3600-KP_1");
    ASSERT_TRUE(recorder.WaitFor(1)) << "the moved shortcut fires on its new key";
    // The hit carries the combination that was registered, not the Ctrl+F9 that now triggers it,
    // so receivers need not know of the move.
    EXPECT_EQ(recorder.Hits(), (std::vector<HotkeyHit>{{3600, 0, kNumpad1}}));

    portal->Rebind("hotkey-3600-KP_1", "");
    ASSERT_TRUE(WaitUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(service->DesktopBinding(3600), jt6os::HotkeyCombination{});
    portal->Activate("hotkey-3600-KP_1");
    portal->Activate("hotkey-3602-KP_3");
    // WaitFor counts from the start of the test: one hit came before the key was taken away, the
    // second is the one for 3602.
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.Hits().back(), (HotkeyHit{3602, 0, kNumpad3})) << "a shortcut without a key never fires";
    EXPECT_EQ(recorder.Hits().size(), 2u);

    portal->Rebind("hotkey-3600-KP_1", "Num+1");
    ASSERT_TRUE(WaitUntil([&] { return told.size() == 3; }));
    // Num+1 is another spelling of keypad 1, the key that was registered, so there is no deviation
    // left and DesktopBinding has no value again.
    EXPECT_FALSE(service->DesktopBinding(3600));
    EXPECT_EQ(told, (std::vector<int>{3600, 3600, 3600}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, PortalHotkeysTest,
                         ::testing::Values(FakeShortcutsPortal::Binding::SessionOptions,
                                           FakeShortcutsPortal::Binding::BindShortcuts),
                         [](const auto& info) { return FakeShortcutsPortal::NameOf(info.param); });

class RecordingLog final : public SOUI::ILogMgr {
public:
    bool Accepts(int, std::string_view) const override { return true; }
    void Write(int, std::string_view, const char*, int, const char*, std::string_view message) override
    {
        messages.emplace_back(message);
    }
    std::vector<std::string> messages;
};

// Which service a Wayland session gets (Qt on the offscreen platform, so the
// X11 grabs are out of reach).
class WaylandSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("offscreen"); }
    static void TearDownTestSuite() { s_app.reset(); }
    void SetUp() override { qputenv("WAYLAND_DISPLAY", "wayland-jt6-test"); }
    void TearDown() override
    {
        qunsetenv("WAYLAND_DISPLAY");
        // The log manager is a local of the test body, so the pointer to it must not stay set for
        // the next test.
        SOUI::SetLogMgr(nullptr);
    }

    static std::unique_ptr<QGuiApplication> s_app;
};

std::unique_ptr<QGuiApplication> WaylandSessionTest::s_app;

TEST_F(WaylandSessionTest, ThePortalServesWhenItOffersGlobalShortcuts)
{
    // The factory takes no service name, so the fake has to own the real portal's name here. The
    // OwnsName check stops the test if the name could not be had.
    FakeShortcutsPortal portal(FakeShortcutsPortal::Binding::SessionOptions, jt6os::kDesktopPortalService);
    ASSERT_TRUE(portal.OwnsName());
    RecordingLog log;
    SOUI::SetLogMgr(&log);
    jt6test::HotkeyRecorder recorder;
    // Declared last and so destroyed first, while the log, the recorder and the portal it works
    // with still exist.
    auto hotkeys = jt6os::CreateDescribedGlobalHotkeys(recorder.Sink(), Caption);
    ASSERT_TRUE(hotkeys->Available());
    ASSERT_TRUE(hotkeys->Register(3600, 0, kNumpad1));
    EXPECT_EQ(portal.Bound().at("hotkey-3600-KP_1").description, "Applause");
    EXPECT_TRUE(log.messages.empty());
    portal.Activate("hotkey-3600-KP_1");
    EXPECT_TRUE(recorder.WaitFor(1));
}

TEST_F(WaylandSessionTest, WithoutThePortalInterfaceOneLineSaysSo)
{
    // The desktop's portal runs but has no GlobalShortcuts (as before GNOME 48).
    FakeShortcutsPortal portal(FakeShortcutsPortal::Binding::NoInterface, jt6os::kDesktopPortalService);
    ASSERT_TRUE(portal.OwnsName());
    ASSERT_FALSE(jt6os::PortalOffersGlobalShortcuts());
    RecordingLog log;
    SOUI::SetLogMgr(&log);
    auto hotkeys = jt6os::CreateGlobalHotkeys({});
    EXPECT_FALSE(hotkeys->Available());
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find("no GlobalShortcuts interface"), std::string::npos) << log.messages[0];
    EXPECT_NE(log.messages[1].find("global hotkeys are unavailable"), std::string::npos) << log.messages[1];
}

} // namespace
