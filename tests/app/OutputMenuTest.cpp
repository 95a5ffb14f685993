// The output choice behind the tray menu: the items the menu gets from the
// engine's routing, what a chosen item changes, and what reaches the
// settings file, on a routing of the test's own.
#include "app/boardservices/OutputMenu.h"
#include "app/boardservices/OutputControl.h"
#include "platform/os/ProfileStorage.h"
#include "platform/ui/SMenu.h"
#include "tests/app/ShellTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using libQVAudio::OutputDevice;

// Stands in for the player's routing and simply remembers what it was told, so the tests can read
// the fields directly.
class FakeRouting final : public libQVAudio::IOutputRouting {
public:
    std::vector<OutputDevice> Outputs() override { return outputs; }
    void SetOutput(const std::string& sinkName) override { output = sinkName; }
    std::string Output() const override { return output; }
    void SetOverlap(bool on) override { overlap = on; }
    bool Overlap() const override { return overlap; }
    bool SetVirtualMicrophone(bool on) override
    {
        // A refusal leaves the microphone as it was, so the caller has to go by the return value.
        if (refuse)
            return false;
        microphone = on;
        return true;
    }
    bool VirtualMicrophone() const override { return microphone; }

    std::vector<OutputDevice> outputs{{"sink_a", "Speakers"}, {"sink_b", "Headset"}};
    // Differs from the empty string, which stands for the system default, so a default that was
    // set can be told from an output never set.
    std::string output = "unset";
    bool overlap = false, microphone = false, refuse = false;
};

// Writes the notifications into one string in the order they come, with flags as 0 or 1. One
// comparison then checks number, order and values.
class Changes final : public COutputControl::IListener {
public:
    void OnOutputChanged(const std::string& device) override { log << "output " << device << ";"; }
    void OnVirtualMicrophoneChanged(bool on) override { log << "mic " << on << ";"; }
    void OnOverlapChanged(bool on) override { log << "overlap " << on << ";"; }
    std::ostringstream log;
};

// The board's part of a settings file, which no write of the choice touches.
constexpr const char* kBoardPart = "[HotKey]\r\ncount=1\r\n0=400E0000680000007E\r\n[Config]\r\nVolume=40\r\n";

class OutputMenu : public testing::Test {
protected:
    void SetUp() override
    {
        TestShell();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::path(testing::TempDir()) / ("output_menu_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "jt6config.ini").string();
        std::ofstream(path_, std::ios::binary) << kBoardPart;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A control over `routing` that counts how often the player had to be made.
    std::unique_ptr<COutputControl> MakeControl(bool playerExists)
    {
        // The player's state belongs to the fixture, not to the control. Making another control
        // therefore also resets what an earlier one sees.
        playerExists_ = playerExists;
        made_ = 0;
        auto control = std::make_unique<COutputControl>(path_, [this](bool make) -> libQVAudio::IOutputRouting* {
            // With `make` false the control only asks whether there is a player and may get null.
            // With `make` true the player is created on the first request, and later requests get
            // the same one without raising the count.
            if (!playerExists_ && make) {
                playerExists_ = true;
                ++made_;
            }
            return playerExists_ ? &routing_ : nullptr;
        });
        control->SetListener(&changes_);
        return control;
    }
    std::string FileText() const
    {
        // Binary mode keeps the "\r\n" line ends, so the file can be compared byte for byte.
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The Output sub-menu after Prepare: (id, text, checked) of each item.
    static std::string SubMenu(const SOUI::SMenu& menu)
    {
        std::ostringstream out;
        // The default item is shown by its id alone, so its wording does not matter here. With a
        // second output chosen the result reads "6110;6111 Speakers;6112 Headset *;".
        for (const SOUI::SMenu::Item& item : menu.FindItem(int(COutputMenu::kCmdOutput))->children)
            out << item.id << (item.id == int(COutputMenu::kCmdSystemDefault) ? std::string() : " " + item.text)
                << (item.checked ? " *" : "") << ";";
        return out.str();
    }

    std::filesystem::path folder_;
    std::string path_;
    FakeRouting routing_;
    Changes changes_;
    bool playerExists_ = false;
    int made_ = 0;
};

TEST_F(OutputMenu, ListsTheServersOutputsChecksTheChosenOneAndTheDefaultWhenItIsGone)
{
    std::unique_ptr<COutputControl> control = MakeControl(false);
    COutputMenu items(*control);
    SOUI::SMenu menu;
    ASSERT_TRUE(menu.LoadMenu("smenu:menu_tray"));
    items.Prepare(menu);
    EXPECT_EQ(made_, 1) << "the list needs the player";
    // 6110 is the system default and the outputs follow from 6111 in the order of the list. The
    // settings file has no [Output] section yet, so the default is the one checked.
    EXPECT_EQ(SubMenu(menu), "6110 *;6111 Speakers;6112 Headset;");
    EXPECT_FALSE(menu.FindItem(int(COutputMenu::kCmdVirtualMicrophone))->checked);
    EXPECT_FALSE(menu.FindItem(int(COutputMenu::kCmdOverlap))->checked);

    // The offset is the position in the list last shown: 1 is the second output, item 6112, whose
    // sink is sink_b.
    EXPECT_TRUE(items.OnCommand(COutputMenu::kCmdFirstOutput + 1));
    EXPECT_EQ(routing_.output, "sink_b");
    EXPECT_TRUE(items.OnCommand(COutputMenu::kCmdOverlap));
    EXPECT_TRUE(items.OnCommand(COutputMenu::kCmdVirtualMicrophone));
    EXPECT_FALSE(items.OnCommand(10)) << "the shell's own items are not these";
    // Only offsets 0 and 1 were listed, so 6113 belongs to no output and is turned down.
    EXPECT_FALSE(items.OnCommand(COutputMenu::kCmdFirstOutput + 2)) << "no third output was shown";

    // A freshly loaded menu has none of the earlier items or check marks, so what it shows comes
    // from the control alone.
    SOUI::SMenu again;
    ASSERT_TRUE(again.LoadMenu("smenu:menu_tray"));
    items.Prepare(again);
    EXPECT_EQ(SubMenu(again), "6110;6111 Speakers;6112 Headset *;");
    EXPECT_TRUE(again.FindItem(int(COutputMenu::kCmdVirtualMicrophone))->checked);
    EXPECT_TRUE(again.FindItem(int(COutputMenu::kCmdOverlap))->checked);

    // The chosen output has gone: the sounds go to the default, which is checked.
    routing_.outputs.pop_back();
    SOUI::SMenu gone;
    ASSERT_TRUE(gone.LoadMenu("smenu:menu_tray"));
    items.Prepare(gone);
    EXPECT_EQ(SubMenu(gone), "6110 *;6111 Speakers;");
    EXPECT_EQ(control->Output(), "sink_b") << "the choice is kept for when it returns";
    // Three changes in the order they were made. The two refused commands and the vanished output
    // notified nobody.
    EXPECT_EQ(changes_.log.str(), "output sink_b;overlap 1;mic 1;");
}

TEST_F(OutputMenu, ChangesReachOnlyTheOutputSectionAndTheNextStart)
{
    {
        // This run gets a scope of its own: its control is gone before the next is made, which can
        // then know the choices only from the file.
        std::unique_ptr<COutputControl> control = MakeControl(false);
        control->SetOutput("sink_b");
        control->SetOverlap(true);
        EXPECT_EQ(made_, 0) << "a choice alone does not make the player";
        ASSERT_TRUE(control->SetVirtualMicrophone(true));
        EXPECT_EQ(made_, 1);
    }
    // The board's part comes through byte for byte and the new section is added after it.
    EXPECT_EQ(FileText(), std::string(kBoardPart) + "[Output]\r\nDevice=sink_b\r\nOverlap=1\r\nVirtualMic=1\r\n");

    // The next start: read at once, applied to the player once it is made;
    // Restore makes it only for the virtual microphone.
    routing_ = FakeRouting{};
    std::unique_ptr<COutputControl> control = MakeControl(false);
    EXPECT_EQ(control->Output(), "sink_b");
    EXPECT_TRUE(control->Overlap());
    EXPECT_TRUE(control->VirtualMicrophone()) << "before the player is made: what it will be";
    control->Restore();
    // The stored microphone is on, so Restore has to make the player even though nothing is
    // playing.
    EXPECT_EQ(made_, 1);
    // The routing was reset above, so the values checked next must come from the stored choices
    // and not from the first run.
    control->ApplyTo(routing_);
    EXPECT_EQ(routing_.output, "sink_b");
    EXPECT_TRUE(routing_.overlap);
    EXPECT_TRUE(routing_.microphone);

    // An empty name means the system default. It is stored by dropping the Device key, while the
    // two flags stay in the file as 0.
    control->SetOutput({});
    control->SetOverlap(false);
    ASSERT_TRUE(control->SetVirtualMicrophone(false));
    EXPECT_EQ(FileText(), std::string(kBoardPart) + "[Output]\r\nOverlap=0\r\nVirtualMic=0\r\n");
    EXPECT_EQ(routing_.output, "");

    // Starts again without a player and reads the file just written, where the microphone is 0.
    std::unique_ptr<COutputControl> quiet = MakeControl(false);
    quiet->Restore();
    EXPECT_EQ(made_, 0) << "without the virtual microphone the start makes no player";
}

TEST_F(OutputMenu, ARefusedMicrophoneStaysOffAndIsNotStored)
{
    // The player already exists, so the failure comes from the routing's refusal and not from a
    // missing player.
    std::unique_ptr<COutputControl> control = MakeControl(true);
    routing_.refuse = true;
    EXPECT_FALSE(control->SetVirtualMicrophone(true));
    EXPECT_FALSE(control->VirtualMicrophone());
    EXPECT_EQ(FileText(), kBoardPart);
    // The listener hears of changes that took effect, not of attempts.
    EXPECT_EQ(changes_.log.str(), "");

    // Without a sound server there is no player to make.
    COutputControl none(path_, [](bool) { return nullptr; });
    // The maker returns null even when asked to make a player, so there is nothing to switch on.
    EXPECT_FALSE(none.SetVirtualMicrophone(true));
    COutputMenu items(none);
    SOUI::SMenu menu;
    ASSERT_TRUE(menu.LoadMenu("smenu:menu_tray"));
    items.Prepare(menu);
    // With no player there are no outputs to list, but the menu still offers the default, and it
    // is checked.
    EXPECT_EQ(SubMenu(menu), "6110 *;");
}

TEST_F(OutputMenu, AnUnreadableFileIsNeverReplaced)
{
    std::filesystem::remove(path_);
    // A directory under the file's name can be neither read nor written as a settings file.
    std::filesystem::create_directory(path_); // something that is no file
    std::unique_ptr<COutputControl> control = MakeControl(true);
    control->SetOverlap(true);
    EXPECT_TRUE(control->Overlap()) << "the change holds for this run";
    // The player exists, so the change reaches it at once, whether or not it can be stored.
    EXPECT_TRUE(routing_.overlap);
    EXPECT_TRUE(std::filesystem::is_directory(path_));
}

} // namespace
