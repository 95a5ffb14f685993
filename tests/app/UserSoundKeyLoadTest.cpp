// "Save to device" on a sound of "My sounds" from the real main window, over
// a simulated device: a clip longer than a key holds is cut to fit the
// transfer limit, and the message says how many seconds fit.
#include "app/MainDlg.h"
#include "app/boardservices/RemoteBoard.h"
#include "app/boardservices/ShellBoard.h"
#include "tests/app/ShellTestApp.h"

#include "ClipsPack.h"
#include "HidDevice/DeviceStack.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "board/UIEventHandler.h"
#include "board/UserSounds.h"
#include "platform/audio/PcmWave.h"
#include "platform/core/WindowHandles.h"
#include "platform/core/WindowRegistry.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SMenu.h"
#include "platform/ui/STabCtrl.h"
#include "tools/jt6sim/SimBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>

using namespace SOUI;
namespace fs = std::filesystem;

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

// The bytes the data frames carry, in block order, as many as the first frame announces.
std::vector<std::uint8_t> SentFile(const std::vector<jt6sim::SimFrame>& frames)
{
    std::vector<std::uint8_t> bytes;
    for (const jt6sim::SimFrame& frame : frames)
        if (frame[0] == 0x94)
            bytes.insert(bytes.end(), frame.begin() + 4, frame.begin() + 4 + 32);
    return bytes;
}

// The text of the message box that is open, closed with its first button; empty when none is.
std::string CloseMessageBox()
{
    SApplication* app = SApplication::Instance();
    for (HWND h : WindowRegistry::Installed()->Handles()) {
        SHostWnd* host = app->HostFromHandle(h);
        SWindow* text = host ? host->FindChildByName("msgtext") : nullptr;
        if (text && host->IsWindowVisible()) {
            EXPECT_TRUE(SOUI::PostMessage(h, WM_KEYDOWN, VK_RETURN, 0));
            return text->GetWindowText();
        }
    }
    return {};
}

class UserSoundKeyLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.app);
        std::string pattern = (fs::temp_directory_path() / "jt6-usersound-key.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        device = backend->AddDevice();
        shell.hidBackend = std::move(backend);
        shell.device =
            ConnectDeviceStack(*shell.hidBackend, shell.parameterController, kJt6DefaultVendorId, kJt6DefaultProductId);
        ASSERT_TRUE(shell.device.builder);
        LoadBoardSettings(board, folder.string(), jt6pack_Clips());
    }
    void TearDown() override
    {
        window.reset();
        shell.DestroyDeviceStack();
        shell.hidBackend.reset();
        fs::remove_all(folder);
    }

    void OpenBoard()
    {
        auto shellBoard = std::make_unique<CShellBoard>(shell, board);
        controller = &shellBoard->Controller();
        window = std::make_unique<CMainDlg>(shell, std::move(shellBoard));
        ASSERT_TRUE(window->Create());
        window->SendMessage(WM_INITDIALOG);
        window->ShowWindow(SW_SHOWNORMAL);
        auto* tabs = window->FindChildByName<STabCtrl>("moodwndtab");
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(tabs->SetCurSel(5));
    }

    // Chooses "Save to device", "Button C" in the menu of sound `id`, and
    // gives the text of the message box that opens on the way.
    std::string SaveToKeyC(int id)
    {
        SMenu menu;
        EXPECT_TRUE(menu.LoadMenu(CUIEventHandler::kUserMenuWithoutHotkey));
        SWindow* button = window->FindChildByID(id);
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        std::string message;
        std::function<void()> closeBox = [&] {
            message = CloseMessageBox();
            // The menu's loop may still be the one that runs.
            if (message.empty())
                script.RunInLoop(closeBox);
        };
        script.RunInLoop([&] {
            // "Save to device" is the first item; "Button C" the third of its sub-menu.
            for (UINT vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN})
                EXPECT_TRUE(SOUI::PostMessage(window->GetHwnd(), WM_KEYDOWN, vk, 0));
            script.RunInLoop(closeBox);
        });
        const CPoint pt = button->GetWindowRect().CenterPoint();
        window->InjectRButtonDown(pt);
        window->InjectRButtonUp(pt);
        return message;
    }

    ShellState& shell = TestShell();
    std::unique_ptr<jt6sim::SimBackend> backend = std::make_unique<jt6sim::SimBackend>();
    std::shared_ptr<jt6sim::SimDevice> device;
    SoundBoardState board;
    ScriptHost script;
    std::unique_ptr<CMainDlg> window;
    CUIEventHandler* controller = nullptr;
    fs::path folder;
};

std::optional<int> AddTone(SoundBoardState& board, double seconds)
{
    std::vector<std::int16_t> tone(std::size_t(48000 * seconds));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / 48000));
    std::string error;
    const std::optional<int> id = AddUserSound(board, "tone", libQVAudio::PcmWaveFile(tone, 48000, 1), error);
    EXPECT_TRUE(id) << error;
    return id;
}

TEST_F(UserSoundKeyLoadTest, AThirtySecondSoundIsCutToFitKeyCWithAValidHeaderAndTheSecondsThatFit)
{
    const std::optional<int> id = AddTone(board, 30);
    ASSERT_TRUE(id);
    OpenBoard();

    const std::string message = SaveToKeyC(*id);
    EXPECT_EQ(message, "Only the first 14.6 seconds of this sound fit into the device key.");

    const std::vector<jt6sim::SimFrame> frames = device->ReceivedFrames();
    ASSERT_FALSE(frames.empty()) << "nothing reached the device";
    EXPECT_EQ(frames[0][4], 3) << "key C";
    std::vector<std::uint8_t> sent = SentFile(frames);
    ASSERT_GE(sent.size(), 44u);
    // The data frames are padded to whole blocks; the RIFF size says where the file ends.
    const std::size_t size = Le32(sent, 4) + 8;
    ASSERT_LE(size, sent.size());
    sent.resize(size);
    EXPECT_LE(sent.size(), 1'400'000u);
    EXPECT_GT(sent.size(), 1'400'000u - 2 * 32) << "more than the limit's rest was cut";
    EXPECT_EQ(std::string(sent.begin(), sent.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(sent.begin() + 8, sent.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le16(sent, 20), 1) << "PCM";
    EXPECT_EQ(Le16(sent, 22), 1) << "mono";
    EXPECT_EQ(Le32(sent, 24), 48000u);
    EXPECT_EQ(Le16(sent, 34), 16);
    EXPECT_EQ(std::string(sent.begin() + 36, sent.begin() + 40), "data");
    EXPECT_EQ(Le32(sent, 40), sent.size() - 44) << "the data chunk describes exactly the bytes sent";
    // The cut fades out: the last samples are near silence, where the tone was loud.
    const auto sample = [&](std::size_t i) { return std::int16_t(Le16(sent, 44 + 2 * i)); };
    const std::size_t samples = (sent.size() - 44) / 2;
    for (std::size_t i = samples - 8; i < samples; ++i)
        EXPECT_LT(std::abs(sample(i)), 400) << i;
    EXPECT_TRUE(window->IsWindowEnabled()) << "the main window is enabled again after the transfer";
}

TEST_F(UserSoundKeyLoadTest, AnotherProgramLoadsAUserSoundByItsIdAsItsMenuDoes)
{
    const std::optional<int> id = AddTone(board, 2);
    ASSERT_TRUE(id);
    OpenBoard();
    COutputControl output({}, [](bool) { return nullptr; });
    CRemoteBoard remote(shell, board, *controller, output, window->GetHwnd());
    std::uint32_t soundId = 0;
    ASSERT_TRUE(remote.PrepareKeyLoad(std::to_string(*id), 1, soundId));
    EXPECT_EQ(soundId, std::uint32_t(*id));
    remote.LoadIntoKey(soundId, 1);

    const std::vector<jt6sim::SimFrame> frames = device->ReceivedFrames();
    ASSERT_FALSE(frames.empty()) << "nothing reached the device";
    EXPECT_EQ(frames[0][4], 1) << "key A";
    std::string error;
    const std::optional<std::vector<std::uint8_t>> clip = ReadUserClip(board, *id, error);
    ASSERT_TRUE(clip) << error;
    const std::vector<std::uint8_t> sent = SentFile(frames);
    ASSERT_GE(sent.size(), clip->size());
    EXPECT_TRUE(std::equal(clip->begin(), clip->end(), sent.begin())) << "a clip that fits goes as it is stored";
}

} // namespace
