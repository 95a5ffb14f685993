// The transfer window and LoadSoundIntoKey on the real toolkit (offscreen)
// with the real layout and the simulated device: what the user sees, that
// the user cannot close it, and device notifications served by its loop.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <deque>
#include <functional>
#include <poll.h>
#include <unistd.h>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/KeyLoad/LoadSoundIntoKey.h"
#include "HidDevice/KeyLoad/SendWindow.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Presence/DevicePresence.h"
#include "HidDevice/Presence/HidNotification.h"
#include "LogCapture.h"
#include "UiPack.h"
#include "platform/core/WindowHandles.h"
#include "platform/ui/SEvents.h"
#include "platform/ui/SProgress.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tools/jt6sim/SimBackend.h"

using namespace SOUI;

namespace {

constexpr uint16_t kVid = 0x34B7;
constexpr uint16_t kPid = 0x0A06;
// The one id for which the fixture's findClip returns the clip; other ids get an empty span.
constexpr int kSound = 3801;

// Notifications the test queues, signalled through a pipe as the udev
// monitor's socket would be.
class PipeHotplugSource final : public jt6os::IHidHotplugSource {
public:
    PipeHotplugSource() { EXPECT_EQ(pipe(fds_), 0); }
    ~PipeHotplugSource() override
    {
        close(fds_[0]);
        close(fds_[1]);
    }
    // The event is queued before its byte is written, so a reader woken by the pipe finds it. One
    // byte stands for one event.
    void Push(WPARAM code, std::string name)
    {
        events_.push_back({code, {jt6os::DBT_DEVTYP_DEVICEINTERFACE, std::move(name)}});
        EXPECT_EQ(write(fds_[1], "x", 1), 1);
    }
    int GetFd() const override { return fds_[0]; }
    // Takes one byte and one event per call, so the pipe stays readable as long as events are left
    // and the loop calls again.
    void ReadEvents(const jt6os::HidHotplugSink& sink) override
    {
        char byte;
        EXPECT_EQ(read(fds_[0], &byte, 1), 1);
        // The event is copied and removed before the sink runs, so the queue is already consistent
        // if handling the notice pushes another.
        auto [code, data] = events_.front();
        events_.pop_front();
        sink(code, data);
    }

private:
    int fds_[2] = {-1, -1};
    std::deque<std::pair<WPARAM, jt6os::HidDeviceBroadcast>> events_;
};

// The main window's part in this: device notifications go to presence.
class MainHost : public SHostWnd {
public:
    CHidDeviceBuilder* builder = nullptr;
    // Runs as a device notification arrives, before presence handles it.
    std::function<void()> onDeviceChange;

protected:
    bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // lParam is used as a pointer to the broadcast data, so a message with zero there goes to
        // the base class instead.
        if (msg == WM_DEVICECHANGE && lParam != 0) {
            if (onDeviceChange)
                onDeviceChange();
            // The hook has run by now, so a test can plug the device in or release a held write
            // before presence acts on the notice.
            OnDeviceChange(*builder, kVid, kPid, wParam, reinterpret_cast<const jt6os::HidDeviceBroadcast*>(lParam));
            result = 0;
            return true;
        }
        return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
    }
};

// Sees the transfer messages before the window does; `onMessage` may act
// from inside the modal loop.
class TransferWatch final : public IMessageFilter {
public:
    // One transfer message together with the bar as the messages before it left it; both bar
    // fields are -1 if the window has no bar.
    struct Seen {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        int barValue; // the bar before the message is handled
        int barMax;
    };
    std::vector<Seen> seen;
    std::function<void(SendWindow&, const MSG&)> onMessage;

    // Returns false on every path, so the window still handles each message after it was recorded.
    bool PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_SEND_BEGIN && msg->message != WM_SEND_PROGRESS && msg->message != WM_SEND_DONE)
            return false;
        // The cast holds only because these three messages are addressed to a SendWindow; a handle
        // without a host is passed on unrecorded.
        auto* window = static_cast<SendWindow*>(uitest::App().HostFromHandle(msg->hwnd));
        if (!window)
            return false;
        SProgress* bar = window->GetProgress();
        // Recorded before the callback runs, so whatever the callback does to the window cannot
        // alter this entry.
        seen.push_back({msg->message, msg->wParam, msg->lParam, bar ? bar->GetValue() : -1, bar ? bar->GetMax() : -1});
        if (onMessage)
            onMessage(*window, *msg);
        return false;
    }
    std::vector<int> ProgressValues() const
    {
        std::vector<int> values;
        for (const Seen& s : seen)
            if (s.msg == WM_SEND_PROGRESS)
                values.push_back(static_cast<int>(s.wParam));
        return values;
    }
};

struct ShownError {
    HWND owner;
    std::string text, caption;
};

// Wires a simulated device, a main window and the services LoadSoundIntoKey needs. Errors are
// collected instead of shown, and the message filter observes the transfer window from inside its
// modal loop, where the test's own code is blocked.
class SendWindowTest : public testing::Test {
protected:
    // The application is shared by the tests, so the resource pack and the UI definition are
    // loaded once, before the first window is created.
    static void SetUpTestSuite()
    {
        SApplication& app = uitest::App();
        app.AddResourcePack(jt6pack_Ui());
        ASSERT_TRUE(app.LoadUiDef("uidef:xml_init"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(builder.Init(&controller));
        ASSERT_EQ(builder.FindDevices(kVid, kPid), 1);
        ASSERT_TRUE(builder.OpenFirstDevice());
        main.builder = &builder;
        ASSERT_TRUE(uitest::CreateFromMarkup(main, R"(<SOUI width="357" height="500"><root/></SOUI>)"));
        main.ShowWindow(SW_SHOWNORMAL);
        uitest::App().AddMessageFilter(&watch);

        services.manager = builder.GetDeviceManager();
        services.workers = &builder.GetSendWorkers();
        // The span points into the clip member, so SetClip must not be called while a transfer
        // runs: a resize may move the bytes. An empty span means that no such sound exists.
        services.findClip = [this](int id) {
            return id == kSound ? std::span<const uint8_t>(clip) : std::span<const uint8_t>();
        };
        services.showError = [this](HWND owner, std::string_view text, std::string_view caption) {
            // Both texts are copied because the views need not stay valid after the call.
            errors.push_back({owner, std::string(text), std::string(caption)});
        };
        services.mainWnd = main.GetHwnd();
    }
    // The application outlives the fixture, so the filter must be removed before watch is
    // destroyed.
    void TearDown() override
    {
        uitest::App().RemoveMessageFilter(&watch);
        main.DestroyWindow();
    }

    // The XOR gives 256 different byte values in a row, after which the pattern repeats.
    void SetClip(size_t size)
    {
        clip.resize(size);
        for (size_t i = 0; i < size; ++i)
            clip[i] = static_cast<uint8_t>(i ^ 0x3C);
    }

    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> device = backend.AddDevice();
    CParameterController controller;
    CHidDeviceBuilder builder{backend};
    MainHost main;
    TransferWatch watch;
    KeyLoadServices services;
    std::vector<ShownError> errors;
    std::vector<uint8_t> clip;
};

} // namespace

TEST_F(SendWindowTest, TransferRunsModallyFillsTheBarAndClosesItself)
{
    SetClip(100);
    // Starts as true, so the false expected below can only come from a callback that ran during
    // the transfer.
    bool mainEnabledDuringRun = true;
    watch.onMessage = [&](SendWindow& window, const MSG&) {
        mainEnabledDuringRun = main.IsWindowEnabled();
        EXPECT_EQ(window.GetLayoutName(), "LAYOUT:XML_SENDDATA");
    };
    // Returns only after the modal window has closed, so the checks below see the finished
    // transfer.
    LoadSoundIntoKey(services, kSound, KeyNumberOfCommand(kCmdLoadIntoKeyA));

    // The begin frame and four blocks for 100 bytes. The watch sees six messages: begin, four
    // progress values and done.
    EXPECT_EQ(device->ReceivedCount(), 5u);
    EXPECT_EQ(device->ReceivedFrames()[0][4], 1) << "key A";
    ASSERT_EQ(watch.seen.size(), 6u);
    EXPECT_EQ(watch.seen[0].msg, WM_SEND_BEGIN);
    EXPECT_EQ(watch.seen[1].barMax, 100) << "range set by the begin message";
    // The bar is read before the first progress message is handled, so it has its new range but
    // still stands at 0.
    EXPECT_EQ(watch.seen[1].barValue, 0);
    EXPECT_EQ(watch.ProgressValues(), (std::vector<int>{32, 64, 96, 100}));
    EXPECT_EQ(watch.seen.back().msg, WM_SEND_DONE);
    EXPECT_EQ(watch.seen.back().wParam, static_cast<WPARAM>(kSendSucceeded));
    EXPECT_EQ(watch.seen.back().barValue, 100);
    EXPECT_FALSE(mainEnabledDuringRun) << "the main window is the owner and disabled";
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(builder.GetSendWorkers().Empty());
}

TEST_F(SendWindowTest, SeventeenthBlockFailingClosesTheWindowAt512WithoutAMessage)
{
    SetClip(2000);
    std::vector<jt6sim::ReplyPlan> plans(17);
    // The first 17 plans answer the begin request and blocks 0-15; the three added here leave each
    // attempt at block 16 unanswered.
    plans.resize(20, {jt6sim::ReplyFault::NoReply});
    device->PlanReplies(plans);
    LoadSoundIntoKey(services, kSound, 3);

    EXPECT_EQ(device->ReceivedCount(), 1u + 16u + 3u) << "no 18th block";
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_EQ(watch.seen.back().msg, WM_SEND_DONE);
    EXPECT_EQ(watch.seen.back().wParam, static_cast<WPARAM>(kSendFailed));
    // The bar keeps the last acknowledged position, 16 * 32 bytes, when the done message arrives.
    EXPECT_EQ(watch.seen.back().barValue, 512);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SendWindowTest, UserCannotCloseTheWindowDuringATransfer)
{
    // 40 blocks, or 1280 bytes, leave much of the transfer still to come when the attempts to
    // close start at 512.
    SetClip(32 * 40);
    device->SetDefaultReply({jt6sim::ReplyFault::None, 5});
    bool stillOpen = false;
    bool tried = false;
    std::string screenshot;
    // The variable's value is used as the path of the image file itself, not as a directory;
    // without it no image is written.
    if (const char* dir = std::getenv("JT6_TRANSFER_SCREENSHOT"))
        screenshot = dir;
    watch.onMessage = [&](SendWindow& window, const MSG& msg) {
        // Waits for the first progress of at least 512 bytes and acts just once, since later
        // progress messages come through here too.
        if (tried || msg.message != WM_SEND_PROGRESS || msg.wParam < 32 * 16)
            return;
        tried = true;
        window.SendMessage(WM_CLOSE);
        window.InjectKeyDown(VK_F4, MOD_ALT);
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0));
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0));
        // This window exists only to carry the name a close button would have; the event goes
        // straight to the handler, as a click would deliver it.
        SWindow closeButton;
        closeButton.SetName("btn_close");
        EventCmd fromClose(&closeButton);
        window.OnFireEvent(fromClose);
        // The same for buttons known by id, because OK and Cancel would normally end a modal
        // dialog.
        for (int id : {IDOK, IDCANCEL}) {
            SWindow button;
            button.SetID(id);
            EventCmd fromButton(&button);
            window.OnFireEvent(fromButton);
        }
        // Sampled inside the loop: after LoadSoundIntoKey returns, the window is closed in any
        // case and could prove nothing.
        stillOpen = window.IsWindow() && window.IsModalRunning();
        if (!screenshot.empty()) {
            const SImage image = window.RenderToImage();
            // QImage does not copy the pixels it is given, so image has to stay alive until save
            // has returned.
            QImage(reinterpret_cast<const uchar*>(image.Pixels().data()), image.Width(), image.Height(),
                   QImage::Format_ARGB32_Premultiplied)
                .save(QString::fromStdString(screenshot));
        }
    };
    LoadSoundIntoKey(services, kSound, 2);

    EXPECT_TRUE(tried);
    EXPECT_TRUE(stillOpen);
    // The begin frame and all 40 blocks.
    EXPECT_EQ(device->ReceivedCount(), 41u) << "the transfer went on to its end";
    EXPECT_EQ(watch.seen.back().wParam, static_cast<WPARAM>(kSendSucceeded));
}

TEST_F(SendWindowTest, NoDeviceShowsNothingAndMissingClipSaysSo)
{
    SetClip(100);
    // findClip does not know this id, so its empty span leads to the message, although a device is
    // open.
    LoadSoundIntoKey(services, 4999, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].owner, main.GetHwnd());
    EXPECT_EQ(errors[0].text, "未找到声音资源");
    EXPECT_EQ(errors[0].caption, "错误");

    errors.clear();
    builder.GetDeviceManager()->Close();
    LoadSoundIntoKey(services, kSound, 1);
    // A missing manager has to behave like a closed one: no window, no message and nothing sent.
    KeyLoadServices noStack = services;
    noStack.manager = nullptr;
    LoadSoundIntoKey(noStack, kSound, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(watch.seen.empty()) << "no window";
    EXPECT_EQ(device->ReceivedCount(), 0u);
}

TEST_F(SendWindowTest, ADeviceGoneWithoutANoticeIsRecoveredByTheLinksOwnNotice)
{
    SetClip(100);
    HidNotificationRegistration registration;
    ASSERT_TRUE(
        RegisterHidNotification(registration, uitest::App(), main.GetHwnd(), std::make_unique<PipeHotplugSource>()));
    // Connects the link's own loss report to the registration's notices, which reach the main
    // window as device messages.
    builder.SetLostNotice(
        [notices = registration->GetRemovalNotices()](const std::string& path) { notices->Post(path); });
    int noticesServed = 0;
    main.onDeviceChange = [&] {
        ++noticesServed;
        device->Plug(); // back by the time presence looks for it
    };

    device->Unplug(); // the system's removal notice is lost
    // Polling does not run the event loop, so the notice stays pending and is served only by the
    // passes below.
    pollfd notice{registration->GetRemovalNotices()->GetFd(), POLLIN, 0};
    ASSERT_EQ(poll(&notice, 1, 5000), 1) << "the link raised a notice of its own";
    // The limit makes a notice that is never served fail the test instead of hanging it.
    for (int pass = 0; pass < 100 && noticesServed == 0; ++pass)
        uitest::App().ProcessPendingEvents();
    EXPECT_EQ(noticesServed, 1);
    ASSERT_TRUE(builder.GetDeviceManager()->IsOpen()) << "presence reopened the device";

    LoadSoundIntoKey(services, kSound, 1);
    EXPECT_EQ(watch.seen.back().wParam, static_cast<WPARAM>(kSendSucceeded));
    EXPECT_EQ(device->MissingBlockCount(), 0);
    // The builder and the main window outlive this test's locals, so both hooks are cleared before
    // the registration and the counter they use go away.
    builder.SetLostNotice(nullptr);
    main.onDeviceChange = nullptr;
}

TEST_F(SendWindowTest, ADevicePresentButNotAccessibleSaysHowToFixIt)
{
    SetClip(100);
    builder.GetDeviceManager()->Close();
    device->SetOpenFails(jt6os::HidAccess::ReadWrite, true);
    // FindDevices is called for the state it leaves behind, not for its count: the scan has to
    // come before the question whether a device was seen but could not be opened.
    services.deviceInaccessible = [this] {
        (void)builder.FindDevices(kVid, kPid);
        return builder.SawInaccessibleDevice();
    };
    LoadSoundIntoKey(services, kSound, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].owner, main.GetHwnd());
    EXPECT_EQ(errors[0].text, kDeviceInaccessibleText);
    EXPECT_NE(errors[0].text.find("70-velkor-jt6.rules"), std::string::npos);
    EXPECT_EQ(errors[0].caption, "错误");
    EXPECT_TRUE(watch.seen.empty()) << "no transfer window";

    errors.clear();
    device->SetOpenFails(jt6os::HidAccess::ReadWrite, false);
    // With the device unplugged the fresh scan has nothing to report as inaccessible, so the
    // earlier message must not appear again.
    device->Unplug();
    LoadSoundIntoKey(services, kSound, 1);
    EXPECT_TRUE(errors.empty()) << "no device at all: nothing to say";
}

TEST_F(SendWindowTest, WorkerThatCannotStartEndsTheWindowWithAMessageOwnedByIt)
{
    SetClip(100);
    KeyLoadServices noManager = services;
    noManager.manager = nullptr;
    // The window is built directly because LoadSoundIntoKey shows no window at all without a
    // manager, and the failing worker start would not be reached.
    SendWindow window(clip.data(), 100, 1, noManager);
    EXPECT_EQ(window.DoModal(main.GetHwnd()), IDCANCEL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "创建线程失败");
    EXPECT_EQ(errors[0].caption, "错误");
    // Neither the main window nor zero: the message belongs to the transfer window, which is still
    // open at that moment.
    EXPECT_NE(errors[0].owner, main.GetHwnd());
    EXPECT_NE(errors[0].owner, 0u);
    EXPECT_FALSE(window.IsWindow());
}

TEST_F(SendWindowTest, UnplugDuringTheTransferReachesTheMainWindowThroughTheModalLoop)
{
    SetClip(32 * 200);
    auto source = std::make_unique<PipeHotplugSource>();
    // Ownership moves to the registration below, so this pointer may be used only as long as the
    // registration keeps the source.
    PipeHotplugSource* notifications = source.get();
    HidNotificationRegistration registration;
    ASSERT_TRUE(RegisterHidNotification(registration, uitest::App(), main.GetHwnd(), std::move(source)));

    // The sender waits inside block 10's write until the removal notice is
    // being handled, so neither the last block nor the end of the transfer
    // can come before the notice: the notice has to be served by the
    // transfer window's loop.
    device->HoldAtBlock(10);
    bool noticeHandled = false;
    main.onDeviceChange = [&] {
        noticeHandled = true;
        // Lets the sender go on just before presence handles the removal, as the hook runs ahead
        // of OnDeviceChange.
        device->ReleaseHold();
    };
    watch.onMessage = [&](SendWindow&, const MSG& msg) {
        // 320 bytes of progress mean that blocks 0-9 are acknowledged and block 10, the held one,
        // is next.
        if (msg.message == WM_SEND_PROGRESS && msg.wParam == 32 * 10) {
            device->Unplug();
            notifications->Push(DBT_DEVICEREMOVECOMPLETE, device->Path());
        }
    };
    LoadSoundIntoKey(services, kSound, 1);

    EXPECT_TRUE(noticeHandled);
    // The hook refers to locals of this test and is not wanted for the arrival notice pushed
    // below.
    main.onDeviceChange = nullptr;

    EXPECT_FALSE(builder.GetDeviceManager()->IsOpen()) << "presence closed the device";
    EXPECT_EQ(watch.seen.back().msg, WM_SEND_DONE);
    EXPECT_EQ(watch.seen.back().wParam, static_cast<WPARAM>(kSendFailed));
    EXPECT_EQ(device->OpenHandleCount(), 0);

    device->Plug();
    // The device is plugged in before its notice is queued, so presence finds it when the notice
    // is served.
    notifications->Push(DBT_DEVICEARRIVAL, device->Path());
    // The pipe is readable already; the watch fires within a few passes.
    for (int pass = 0; pass < 100 && !builder.GetDeviceManager()->IsOpen(); ++pass)
        uitest::App().ProcessPendingEvents();
    EXPECT_TRUE(builder.GetDeviceManager()->IsOpen());

    // Window 0 makes the call drop the existing registration and return false, leaving the pointer
    // null.
    EXPECT_FALSE(RegisterHidNotification(registration, uitest::App(), 0))
        << "no window: the registration is only removed";
    EXPECT_EQ(registration, nullptr);
}
