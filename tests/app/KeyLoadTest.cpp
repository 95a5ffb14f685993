// Loading a sound into a device key from the real main window: the board,
// its context menu and the transfer window over a simulated device.
#include "app/MainDlg.h"
#include "app/boardservices/RemoteBoard.h"
#include "app/boardservices/ShellBoard.h"
#include "tests/app/ShellTestApp.h"

#include "ClipsPack.h"
#include "HidDevice/DeviceStack.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "platform/core/WindowHandles.h"
#include "platform/ui/SMenu.h"
#include "tools/jt6sim/SimBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

using namespace SOUI;

namespace {

// The same number serves as the child id of the sound's button in the window and as its id in the
// sound catalogue.
constexpr int kSound = 3601;

// Position of the item with `text` among `items`, or -1.
int IndexOf(const std::vector<SMenu::Item>& items, std::string_view text)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const SMenu::Item& i) { return i.text == text; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The clip bytes the data frames carry, in block order.
std::vector<uint8_t> DataPayload(const std::vector<jt6sim::SimFrame>& frames)
{
    std::vector<uint8_t> bytes;
    for (const jt6sim::SimFrame& frame : frames) {
        // A data frame starts with 0x94, has 4 bytes of header and then 32 clip bytes. Whole
        // blocks are copied, the last one included, so the result can be up to 31 bytes longer
        // than the clip and callers compare only the clip's length.
        if (frame[0] == 0x94)
            bytes.insert(bytes.end(), frame.begin() + 4, frame.begin() + 4 + 32);
    }
    return bytes;
}

// The shell comes from TestShell() and outlives a test, so whatever SetUp puts into it has to be
// taken out again in TearDown.
class KeyLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.app);
        // The device is added before ConnectDeviceStack runs, so that the search finds it at once.
        // The local pointer stays valid after the backend moves into the shell and lets the tests
        // read what was received.
        device = backend->AddDevice();
        shell.hidBackend = std::move(backend);
        shell.device =
            ConnectDeviceStack(*shell.hidBackend, shell.parameterController, kJt6DefaultVendorId, kJt6DefaultProductId);
        ASSERT_TRUE(shell.device.builder);
        board.resources = jt6pack_Clips();
        auto shellBoard = std::make_unique<CShellBoard>(shell, board);
        // Taken before the board moves into the window. The move passes on ownership but leaves
        // the object where it is, so this non-owning pointer stays good while the board lives.
        controller = &shellBoard->Controller();
        window = std::make_unique<CMainDlg>(shell, std::move(shellBoard));
        ASSERT_TRUE(window->Create());
        window->SendMessage(WM_INITDIALOG);
        window->ShowWindow(SW_SHOWNORMAL);
    }
    // Users go before what they use: the window with its board first, then the device stack, then
    // the backend the stack was connected to.
    void TearDown() override
    {
        window.reset();
        shell.DestroyDeviceStack();
        shell.hidBackend.reset();
    }

    // Right-clicks the sound's button, with `inMenu` run inside the menu's loop.
    void RightClickSound(std::function<void()> inMenu)
    {
        SWindow* button = window->FindChildByID(kSound);
        ASSERT_NE(button, nullptr);
        bool ran = false;
        // The script is set up before the click because the menu runs its own loop inside the
        // injected click. Afterwards would be too late: by then the menu has already closed.
        script.RunInLoop([&] {
            ran = true;
            inMenu();
        });
        const CPoint pt = button->GetWindowRect().CenterPoint();
        window->InjectRButtonDown(pt);
        window->InjectRButtonUp(pt);
        ASSERT_TRUE(ran) << "no context menu loop ran";
    }
    // Keys reach the open menu through the UI loop's message filters.
    void PressKeys(std::initializer_list<UINT> keys, int times = 1)
    {
        // The keys are posted, not sent, so they wait in the queue until the menu's loop fetches
        // them. The whole sequence is repeated `times` times, and 0 posts nothing, which is right
        // when the wanted item is already highlighted.
        for (int n = 0; n < times; ++n)
            for (UINT vk : keys)
                EXPECT_TRUE(SOUI::PostMessage(window->GetHwnd(), WM_KEYDOWN, vk, 0));
    }

    ShellState& shell = TestShell();
    std::unique_ptr<jt6sim::SimBackend> backend = std::make_unique<jt6sim::SimBackend>();
    std::shared_ptr<jt6sim::SimDevice> device;
    SoundBoardState board;
    ScriptHost script;
    std::unique_ptr<CMainDlg> window;
    CUIEventHandler* controller = nullptr;
};

TEST_F(KeyLoadTest, SaveToDeviceButtonBSendsTheClipToKeyTwo)
{
    // The menu is loaded a second time only to look up positions, so the key presses follow the
    // menu's order instead of fixed counts.
    SMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CUIEventHandler::kMenuWithoutHotkey));
    const int save = IndexOf(menu.Items(), "Save to device");
    ASSERT_GE(save, 0);
    const int keyB = IndexOf(menu.Items()[save].children, "Button B");
    ASSERT_GE(keyB, 0);

    RightClickSound([&] {
        // The top menu opens with nothing highlighted, so the first press lands on item 0 and an
        // item at index 2 takes three presses.
        PressKeys({VK_DOWN}, save + 1);
        PressKeys({VK_RIGHT});
        // The sub-menu opens with its first item highlighted.
        PressKeys({VK_DOWN}, keyB);
        PressKeys({VK_RETURN});
    });

    const std::span<const unsigned char> clip =
        SoundCatalogue::ClipBytes(jt6pack_Clips(), SoundCatalogue::ResourceNameById(kSound));
    ASSERT_FALSE(clip.empty());
    // The frames are read without waiting: the transfer has to be complete by the time the
    // right-click returns.
    const std::vector<jt6sim::SimFrame> frames = device->ReceivedFrames();
    ASSERT_FALSE(frames.empty()) << "nothing reached the device";
    EXPECT_EQ(frames[0][0], 0x92);
    EXPECT_EQ(frames[0][4], 2) << "key B";
    // One start frame, then the clip length divided by 32 and rounded up. A clip of 100 bytes
    // would give 1 + 131 / 32 = 5 frames.
    EXPECT_EQ(frames.size(), 1 + (clip.size() + 31) / 32);
    const std::vector<uint8_t> sent = DataPayload(frames);
    ASSERT_GE(sent.size(), clip.size());
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), sent.begin())) << "the data frames carry the clip in order";
    EXPECT_TRUE(window->IsWindowEnabled()) << "the main window is enabled again after the transfer";
}

TEST_F(KeyLoadTest, AnotherProgramLoadsASoundByNameIntoAKeyOfTheConnectedDevice)
{
    using jt6os::RemoteFailure;
    // The remote board needs an output control to be built, but a key load does not need a player,
    // so this one never supplies any.
    COutputControl output({}, [](bool) { return nullptr; });
    CRemoteBoard remote(shell, board, *controller, output, window->GetHwnd());
    std::uint32_t id = 0;
    // Keys run from 1 to 3; 0 and 4 are the nearest values outside on either side.
    EXPECT_EQ(remote.PrepareKeyLoad("zcr_gg1", 0, id).failure, RemoteFailure::InvalidArgs);
    EXPECT_EQ(remote.PrepareKeyLoad("zcr_gg1", 4, id).failure, RemoteFailure::InvalidArgs);
    EXPECT_EQ(remote.PrepareKeyLoad("no such sound", 1, id).failure, RemoteFailure::UnknownSound);
    EXPECT_TRUE(device->ReceivedFrames().empty()) << "a refused load sends nothing";

    // The upper-case spelling finds the same sound, so names match without regard to case. This
    // step only checks the request and fills in the id; LoadIntoKey then does the sending.
    ASSERT_TRUE(remote.PrepareKeyLoad("ZCR_GG1", 3, id));
    EXPECT_EQ(id, std::uint32_t(kSound));
    remote.LoadIntoKey(id, 3);
    const std::span<const unsigned char> clip =
        SoundCatalogue::ClipBytes(jt6pack_Clips(), SoundCatalogue::ResourceNameById(kSound));
    const std::vector<jt6sim::SimFrame> frames = device->ReceivedFrames();
    ASSERT_FALSE(frames.empty()) << "nothing reached the device";
    EXPECT_EQ(frames[0][4], 3) << "key C";
    const std::vector<uint8_t> sent = DataPayload(frames);
    ASSERT_GE(sent.size(), clip.size());
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), sent.begin()));

    // The name and key used next are valid, so the refusal can only come from the missing device.
    // TearDown destroys the stack once more, which therefore has to be harmless when it is already
    // gone.
    shell.DestroyDeviceStack();
    const jt6os::RemoteResult refused = remote.PrepareKeyLoad("zcr_gg1", 1, id);
    EXPECT_EQ(refused.failure, RemoteFailure::NoDevice);
    EXPECT_EQ(refused.message, "no JT6 is connected");
}

} // namespace
