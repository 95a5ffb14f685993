// The settings file against real files in a temporary folder.
#include "board/BoardSettings.h"
#include "BoardTestClipsPack.h"
#include "board/SoundBoardState.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

using jt6test::readBytes;
using jt6test::utf16File;
using jt6test::writeBytes;

namespace {

using Assignments = std::map<int32_t, HotkeyCode>;

// Copied into an ordered map, so comparisons don't depend on how the assignments are kept.
Assignments assignmentsOf(const SoundBoardState& state) { return {state.hotkeys.begin(), state.hotkeys.end()}; }

class BoardSettingsTest : public ::testing::Test {
protected:
    void Load() { LoadBoardSettings(state, folder.Path().string(), jt6pack_BoardTestClips()); }
    std::vector<unsigned char> File() const { return readBytes(path); }

    jt6test::TempFolder folder;
    // Initialised from folder, which therefore has to be declared before it.
    std::string path = folder.File("jt6config.ini");
    SoundBoardState state;
};

// Each entry is hexadecimal: four bytes id, four bytes code, both lowest byte first, then the sum
// of those eight bytes modulo 256. Entry 0 reads 0x0E10 = 3600 and 0x61, and its sum is 0x10 +
// 0x0E + 0x61 = 0x7F.
constexpr const char* kFirstStartFile = "[HotKey]\r\n"
                                        "count=8\r\n"
                                        "0=100E0000610000007F\r\n"
                                        "1=110E00006200000081\r\n"
                                        "2=120E00006300000083\r\n"
                                        "3=130E00006400000085\r\n"
                                        "4=140E00006500000087\r\n"
                                        "5=150E00006600000089\r\n"
                                        "6=160E0000670000008B\r\n"
                                        "7=170E0000680000008D\r\n"
                                        "[Config]\r\n"
                                        "Volume=76\r\n"
                                        "TopMost=0\r\n"
                                        "EnableHotKey=1\r\n";

} // namespace

TEST_F(BoardSettingsTest, FirstStartWritesTheDefaultFile)
{
    Load();
    EXPECT_EQ(state.settingsPath, path);
    EXPECT_TRUE(state.resources.has_value());
    EXPECT_EQ(File(), utf16File(kFirstStartFile));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type; a new settings file is readable and writable by its owner
    // only.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    Assignments expected;
    for (int i = 0; i < 8; ++i)
        expected[3600 + i] = 0x61 + i;
    EXPECT_EQ(assignmentsOf(state), expected);
    EXPECT_EQ(state.volume, 76);
    EXPECT_EQ(state.enableHotKey, 1);
    EXPECT_EQ(state.topMost, 0);

    // Loading that file again gives the same settings and writes nothing.
    SoundBoardState again;
    LoadBoardSettings(again, folder.Path().string(), jt6pack_BoardTestClips());
    EXPECT_EQ(assignmentsOf(again), expected);
    EXPECT_EQ(again.enableHotKey, 1);
    EXPECT_EQ(File(), utf16File(kFirstStartFile));
}

// One bad value must not spoil the others. A missing switch in an existing file reads as 0, unlike
// a first start, where it is 1; a missing volume is 76 in both. A count of 0 or less loads no
// entries, while a count that is no number sets no limit.
TEST_F(BoardSettingsTest, LoadTakesWhatCanBeReadAndDefaultsTheRest)
{
    const struct {
        const char* what;
        const char* text;
        Assignments hotkeys;
        int volume;
        int enableHotKey;
    } cases[] = {
        {"bad checksum on key 1",
         "[HotKey]\r\ncount=3\r\n0=100E0000610000007F\r\n1=110E00006200000080\r\n2=120E00006300000083\r\n"
         "[Config]\r\nVolume=40\r\nTopMost=0\r\nEnableHotKey=1\r\n",
         {{3600, 0x61}, {3602, 0x63}},
         40,
         1},
        {"EnableHotKey missing", "[Config]\r\nVolume=40\r\n", {}, 40, 0},
        {"count 0", "[HotKey]\r\ncount=0\r\n0=100E0000610000007F\r\n", {}, 76, 0},
        {"count negative", "[HotKey]\r\ncount=-2\r\n0=100E0000610000007F\r\n", {}, 76, 0},
        {"count limits the keys read",
         "[HotKey]\r\ncount=1\r\n0=100E0000610000007F\r\n1=110E00006200000081\r\n",
         {{3600, 0x61}},
         76,
         0},
        {"non-numeric values take their defaults; all numbered keys load",
         "[HotKey]\r\ncount=many\r\n0=100E0000610000007F\r\n1=110E00006200000081\r\n"
         "[Config]\r\nVolume=loud\r\nEnableHotKey=yes\r\n",
         {{3600, 0x61}, {3601, 0x62}},
         76,
         0},
        {"leading digits are a number", "[Config]\r\nVolume=12abc\r\nEnableHotKey=1x\r\n", {}, 12, 1},
        {"volume brought into range", "[Config]\r\nVolume=250\r\n", {}, 100, 0},
        {"code 0 skipped",
         "[HotKey]\r\ncount=2\r\n0=100E0000000000001E\r\n1=110E00006200000081\r\n",
         {{3601, 0x62}},
         76,
         0},
        {"a later entry for the same id wins",
         "[HotKey]\r\ncount=2\r\n0=100E0000610000007F\r\n1=100E00006200000080\r\n",
         {{3600, 0x62}},
         76,
         0},
        {"unknown id and modifiers kept",
         "[HotKey]\r\ncount=1\r\n0=740E000074000600FC\r\n",
         {{3700, 0x00060074}},
         76,
         0},
        {"a huge count costs nothing",
         "[HotKey]\r\ncount=2147483647\r\n0=100E0000610000007F\r\n",
         {{3600, 0x61}},
         76,
         0},
        {"names without case, keys out of order, foreign keys ignored",
         "[hotkey]\r\nCOUNT=2\r\n1=110E00006200000081\r\nx=1\r\n01=120E00006300000083\r\n0=100E0000610000007F\r\n"
         "[CONFIG]\r\nvolume=33\r\n",
         {{3600, 0x61}, {3601, 0x62}},
         33,
         0},
    };
    // A new state for each case, so nothing carries over from the previous one.
    for (const auto& c : cases) {
        writeBytes(path, utf16File(c.text));
        SoundBoardState loaded;
        LoadBoardSettings(loaded, folder.Path().string(), jt6pack_BoardTestClips());
        EXPECT_EQ(assignmentsOf(loaded), c.hotkeys) << c.what;
        EXPECT_EQ(loaded.volume, c.volume) << c.what;
        EXPECT_EQ(loaded.enableHotKey, c.enableHotKey) << c.what;
        // Repaired or defaulted values stay in memory; loading leaves even a damaged file byte for
        // byte as it was.
        EXPECT_EQ(File(), utf16File(c.text)) << c.what << ": loading wrote the file";
    }
}

// A full save renumbers the entries and moves their section to the end, but foreign sections and
// keys stay.
TEST_F(BoardSettingsTest, SaveWritesAssignmentsInAscendingIdAndKeepsEverythingElse)
{
    writeBytes(path, utf16File("[Mine]\r\nkeep=1\r\n"
                               "[HotKey]\r\ncount=3\r\n0=A10F0000610000001 1\r\n"
                               "1=A10F0000620000001 2\r\n2=740E000074000600FC\r\n"
                               "[Config]\r\nVolume=20\r\nTopMost=1\r\nEnableHotKey=1\r\nSkin=dark\r\n"));
    Load();
    // The first two entries contain a space and are dropped; only 3700 survives, and the next save
    // no longer contains the other two.
    EXPECT_EQ(assignmentsOf(state), (Assignments{{3700, 0x00060074}}));
    // Added with the higher id first, so the order in the file shows sorting and not the order of
    // the edits. Each call saves at once.
    SetHotkeyCode(state, 4001, 0x20075);
    SetHotkeyCode(state, 3605, 0x66);
    // Ids 3605, 3700 and 4001. The last checksum wraps: 0xA1 + 0x0F + 0x75 + 0x02 is 0x127, stored
    // as 27.
    EXPECT_EQ(File(), utf16File("[Mine]\r\nkeep=1\r\n"
                                "[Config]\r\nVolume=20\r\nTopMost=1\r\nEnableHotKey=1\r\nSkin=dark\r\n"
                                "[HotKey]\r\ncount=3\r\n"
                                "0=150E00006600000089\r\n"
                                "1=740E000074000600FC\r\n"
                                "2=A10F00007500020027\r\n"));

    // Reading the saved file back gives the same map.
    SoundBoardState again;
    LoadBoardSettings(again, folder.Path().string(), jt6pack_BoardTestClips());
    EXPECT_EQ(assignmentsOf(again), assignmentsOf(state));
    EXPECT_EQ(again.topMost, 1);
}

TEST_F(BoardSettingsTest, MapEditsSaveOnlyWhenTheyChangeSomething)
{
    Load();
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    RemoveHotkeyCode(state, 4400); // has none
    SetHotkeyCode(state, 4400, 0); // code 0 for an id without entry
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Relies on a save putting a new file in place of the old one, which would show as another
    // inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written";

    SetHotkeyCode(state, 3600, 0); // code 0 removes
    RemoveHotkeyCode(state, 3601);
    EXPECT_EQ(state.hotkeys.CodeOf(3600), 0u);
    SoundBoardState again;
    LoadBoardSettings(again, folder.Path().string(), jt6pack_BoardTestClips());
    // Eight defaults less the two just removed, one by code 0 and one by the remove call.
    EXPECT_EQ(again.hotkeys.size(), 6u);
    EXPECT_EQ(again.hotkeys.CodeOf(3601), 0u);
    EXPECT_EQ(again.hotkeys.CodeOf(3602), 0x63u);
}

// The two small writes touch one key each: an existing one is changed in place and a missing one
// is added to its section.
TEST_F(BoardSettingsTest, VolumeAndSwitchAreWrittenAlone)
{
    writeBytes(path, utf16File("[HotKey]\r\ncount=1\r\n0=bad\r\n[Config]\r\nVolume=20\r\n"));
    Load();
    state.volume = 5;
    state.enableHotKey = 1;
    ASSERT_TRUE(WriteVolumeSetting(state));
    ASSERT_TRUE(WriteHotkeySwitchSetting(state));
    // The unreadable assignment is untouched: only a full save rewrites it.
    EXPECT_EQ(File(), utf16File("[HotKey]\r\ncount=1\r\n0=bad\r\n[Config]\r\nVolume=5\r\nEnableHotKey=1\r\n"));
}

// Set and Remove report whether the map changed, which lets callers skip needless saves.
TEST(HotkeyAssignments, CodeInUseLooksAtOtherIdsOnly)
{
    HotkeyAssignments map;
    EXPECT_TRUE(map.Set(3600, MakeHotkeyCode(kHotkeyCtrl, 0x74)));
    EXPECT_FALSE(map.Set(3600, MakeHotkeyCode(kHotkeyCtrl, 0x74))) << "same code again changes nothing";
    EXPECT_TRUE(map.Set(3601, 0x61));
    // 3600 holds 0x20074 and 3601 holds 0x61. A code is in use only when a different id has it, so
    // 3600 may keep its own, and code 0 is free for everyone because it means no hotkey.
    const struct {
        HotkeyCode code;
        int32_t id;
        bool inUse;
    } cases[] = {
        {0x20074, 3601, true}, {0x20074, 3600, false}, {0x61, 3600, true}, {0x62, 3600, false}, {0, 3602, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.CodeInUse(c.code, c.id), c.inUse) << std::hex << c.code << " " << std::dec << c.id;
    // Setting code 0 erases the entry, so the removal below finds nothing left to change.
    EXPECT_TRUE(map.Set(3601, 0));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_FALSE(map.Remove(3601));
}

TEST_F(BoardSettingsTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A directory at that path exists but cannot be read as a file.
    std::filesystem::create_directory(path);
    Load();
    // Not the first-start defaults: the eight hotkeys and the enabled switch belong to a missing
    // file. Here the list is empty and the switch is off, and only the volume is the same.
    EXPECT_TRUE(state.hotkeys.empty());
    EXPECT_EQ(state.volume, 76);
    EXPECT_EQ(state.enableHotKey, 0);

    EXPECT_FALSE(SaveBoardSettings(state));
    EXPECT_FALSE(WriteVolumeSetting(state));
    SetHotkeyCode(state, 3600, 0x61);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(state.hotkeys.CodeOf(3600), 0x61u) << "the edit still holds in memory";
}

// Nothing but a regular file is read (without waiting: a FIFO would block a
// plain open for ever) or replaced; the board runs on defaults, and each
// change stays in memory with one logged line.
TEST_F(BoardSettingsTest, ANonFileAtTheSettingsPathIsLeftAlone)
{
    for (const auto& c : jt6test::kNotAFileCases) {
        jt6test::TempFolder here;
        const std::string at = here.File("jt6config.ini");
        ASSERT_TRUE(jt6test::makeNotAFile(c.kind, at)) << c.name;
        // Remembered before loading, so the comparison at the end covers both the load and the
        // edit.
        const mode_t type = jt6test::fileTypeAt(at);
        jt6test::LogCapture log;
        SoundBoardState s;
        LoadBoardSettings(s, here.Path().string(), jt6pack_BoardTestClips());
        EXPECT_TRUE(s.hotkeys.empty()) << c.name;
        EXPECT_EQ(s.volume, 76) << c.name;
        // Exactly one line from loading; the edit further down brings the total to two.
        EXPECT_EQ(log.errors.size(), 1u) << c.name;

        SetHotkeyCode(s, 3600, 0x62);
        EXPECT_EQ(s.hotkeys.CodeOf(3600), 0x62u) << c.name;
        EXPECT_EQ(log.errors.size(), 2u) << c.name << ": one line for the change";
        EXPECT_EQ(jt6test::fileTypeAt(at), type) << c.name << " was replaced";
    }
}

// A save must follow the link and replace the target; replacing the link itself would cut the
// user's settings off from the place they are kept.
TEST_F(BoardSettingsTest, ALinkedSettingsFileIsWrittenThroughToItsTarget)
{
    std::filesystem::create_directory(folder.Path() / "dotfiles");
    const std::string target = folder.File("dotfiles/jt6.ini");
    writeBytes(target, utf16File("[Config]\r\nVolume=10\r\nEnableHotKey=1\r\n"));
    // Differs from the 0600 of a newly created file, so the later check proves that the save keeps
    // the target's own mode.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // The link is relative and has to be resolved from the folder of the link, not from the
    // current directory.
    ASSERT_EQ(::symlink("dotfiles/jt6.ini", path.c_str()), 0);
    Load();
    EXPECT_EQ(state.volume, 10);

    SetHotkeyCode(state, 3600, 0x61);
    EXPECT_EQ(jt6test::fileTypeAt(path), S_IFLNK);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // A hotkey edit is a full save: the missing TopMost is added with its default, at the end of
    // its section.
    EXPECT_EQ(File(), utf16File("[Config]\r\nVolume=10\r\nEnableHotKey=1\r\nTopMost=0\r\n"
                                "[HotKey]\r\ncount=1\r\n0=100E0000610000007F\r\n"));
}

// The byte order found in the file is kept by both kinds of write, the full save and the single
// value.
TEST_F(BoardSettingsTest, ABigEndianFileLoadsAndIsSavedBigEndian)
{
    writeBytes(path, jt6test::utf16BeFile(u"[HotKey]\r\ncount=1\r\n0=100E0000610000007F\r\n[Config]\r\nVolume=30\r\n"
                                          "TopMost=0\r\nEnableHotKey=1\r\n"));
    Load();
    EXPECT_EQ(assignmentsOf(state), (Assignments{{3600, 0x61}}));
    EXPECT_EQ(state.volume, 30);
    EXPECT_EQ(state.enableHotKey, 1);

    // Saves everything at once, still with volume 30; the new volume reaches the file through the
    // separate write below.
    SetHotkeyCode(state, 3601, 0x62);
    state.volume = 31;
    ASSERT_TRUE(WriteVolumeSetting(state));
    // The section "HotKey" is rewritten at the end, as the profile functions do.
    EXPECT_EQ(File(), jt6test::utf16BeFile(u"[Config]\r\nVolume=31\r\nTopMost=0\r\nEnableHotKey=1\r\n"
                                           "[HotKey]\r\ncount=2\r\n0=100E0000610000007F\r\n1=110E00006200000081\r\n"));
}

// Permissions are respected: the edit holds for the running program, and each failed write leaves
// one line in the log and the file untouched.
TEST_F(BoardSettingsTest, AReadOnlyFileKeepsChangesInMemoryWithOneLoggedLineEach)
{
    const std::vector<unsigned char> original = utf16File("[Config]\r\nVolume=20\r\nEnableHotKey=1\r\n");
    writeBytes(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    Load();
    EXPECT_EQ(state.volume, 20);

    jt6test::LogCapture log;
    SetHotkeyCode(state, 3600, 0x61);
    EXPECT_EQ(state.hotkeys.CodeOf(3600), 0x61u);
    ASSERT_EQ(log.errors.size(), 1u);
    // The message must name the cause, so that a user can tell why settings are lost at the next
    // start.
    EXPECT_NE(log.errors[0].find("read-only"), std::string::npos) << log.errors[0];
    state.volume = 21;
    EXPECT_FALSE(WriteVolumeSetting(state));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(File(), original);
}

// Temporary names are the settings path plus a dot and six characters. Only those of the settings
// file are removed; a similar name that belongs to another file stays.
TEST_F(BoardSettingsTest, StartRemovesTemporaryFilesOfInterruptedSaves)
{
    writeBytes(path, utf16File(kFirstStartFile));
    writeBytes(path + ".k9Xa2Q", utf16File("[HotKey]\r\ncount=8\r\n"));
    writeBytes(folder.File("notes.txt.k9Xa2Q"), {1});
    Load();
    EXPECT_FALSE(std::filesystem::exists(path + ".k9Xa2Q"));
    EXPECT_TRUE(std::filesystem::exists(folder.File("notes.txt.k9Xa2Q")));
    EXPECT_EQ(state.hotkeys.size(), 8u);
}

// An empty folder name gives an empty settings path, which every write treats as a failure, yet
// the first-start hotkeys and switch apply in memory.
TEST(BoardSettings, WithoutADataFolderNothingIsReadOrWritten)
{
    SoundBoardState state;
    LoadBoardSettings(state, "", jt6pack_BoardTestClips());
    EXPECT_TRUE(state.settingsPath.empty());
    EXPECT_EQ(state.hotkeys.size(), 8u);
    EXPECT_EQ(state.enableHotKey, 1);
    EXPECT_FALSE(SaveBoardSettings(state));
    EXPECT_EQ(BoardSettingsPath("/home/u/.local/share/VelkorJt6"), "/home/u/.local/share/VelkorJt6/jt6config.ini");
}
