// "My sounds" storage against real files in a temporary folder: the list
// file, the clips, the ids and the settings file left alone.
#include "board/UserSounds.h"
#include "BoardTestClipsPack.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using jt6test::LogCapture;
using jt6test::readBytes;
using jt6test::writeBytes;

namespace {

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A tiny but complete 16-bit mono 48 kHz WAV file.
std::vector<std::uint8_t> TinyWave()
{
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // It is a 44-byte header plus two samples of 2 bytes, 48 in all, and the RIFF size 0x28 is 48
    // - 8 = 40.
    std::vector<std::uint8_t> w = Bytes(std::string_view("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0"
                                                         "\0\x77\x01\0\x02\0\x10\0data\x04\0\0\0\x01\0\x02\0",
                                                         48));
    return w;
}

// Works on the storage functions alone, without windows. Calling Load again plays the part of a
// restart: the state is thrown away, and only what reached the folder comes back.
class UserSoundsTest : public ::testing::Test {
protected:
    void Load()
    {
        state = SoundBoardState{};
        LoadBoardSettings(state, folder.Path().string(), jt6pack_BoardTestClips());
    }
    // Gives 0 after a failed add, which is never a user sound's id, so later checks fail clearly.
    int Add(std::string_view caption)
    {
        std::string error;
        const auto id = AddUserSound(state, caption, TinyWave(), error);
        EXPECT_TRUE(id) << error;
        return id.value_or(0);
    }

    jt6test::TempFolder folder;
    // Built from folder, so it must stay declared after it.
    std::string listPath = folder.File("mysounds.ini");
    SoundBoardState state;
};

} // namespace

TEST_F(UserSoundsTest, SoundsCaptionsAndHotkeysSurviveARestartAndTheSettingsFileKeepsNone)
{
    Load();
    const std::vector<unsigned char> settingsBefore = readBytes(folder.File("jt6config.ini"));
    // A line of the list reads id=hotkey|file|caption, so this caption holds both separators and
    // must still be stored. The blank one below falls back to the sound's id as its text.
    const int first = Add("Door | bell = ding");
    const int second = Add("  \t");
    EXPECT_EQ(first, kFirstUserSoundId);
    EXPECT_EQ(second, kFirstUserSoundId + 1);
    SetHotkeyCode(state, second, MakeHotkeyCode(kHotkeyCtrl, 'K'));
    // A line break would split the entry in the list file, so it has to become a space.
    EXPECT_TRUE(RenameUserSound(state, first, "Bell\nagain"));
    EXPECT_EQ(readBytes(folder.File("jt6config.ini")), settingsBefore);
    EXPECT_FALSE(UserClipProblem(state, first));

    Load();
    ASSERT_EQ(state.userSounds.size(), 2u);
    EXPECT_EQ(state.userSounds.Sounds()[0].caption, "Bell again");
    EXPECT_EQ(state.userSounds.Sounds()[1].caption, std::to_string(second));
    EXPECT_EQ(state.hotkeys.CodeOf(second), MakeHotkeyCode(kHotkeyCtrl, 'K'));
    EXPECT_EQ(state.hotkeys.CodeOf(3600), MakeHotkeyCode(0, 0x61)) << "the built-in hotkeys stay";

    // A built-in hotkey saved afterwards leaves the user hotkey out of jt6config.ini.
    SetHotkeyCode(state, 3601, MakeHotkeyCode(kHotkeyAlt, 'Q'));
    SoundBoardState settingsOnly;
    // With the list file gone, whatever the new state knows must come from jt6config.ini. The user
    // hotkey is therefore missing there, while the one for 3601 is found.
    std::filesystem::remove(listPath);
    LoadBoardSettings(settingsOnly, folder.Path().string(), jt6pack_BoardTestClips());
    EXPECT_EQ(settingsOnly.hotkeys.CodeOf(second), 0u);
    EXPECT_EQ(settingsOnly.hotkeys.CodeOf(3601), MakeHotkeyCode(kHotkeyAlt, 'Q'));
}

TEST_F(UserSoundsTest, RemoveDeletesTheClipAndTheHotkey)
{
    Load();
    const int id = Add("Gone");
    SetHotkeyCode(state, id, MakeHotkeyCode(0, 'G'));
    const std::string clip = UserClipPath(state, *state.userSounds.Find(id));
    ASSERT_TRUE(std::filesystem::exists(clip));
    EXPECT_TRUE(RemoveUserSound(state, id));
    EXPECT_FALSE(std::filesystem::exists(clip));
    EXPECT_EQ(state.hotkeys.CodeOf(id), 0u);
    // Removing an id that is already gone reports false and does no harm to the list.
    EXPECT_FALSE(RemoveUserSound(state, id));
    Load();
    EXPECT_TRUE(state.userSounds.empty());
}

// The next id is the highest plus one: 6005 and 6001 give 6006, although 6000 is free. Only once
// the last id is taken does the search go back to the lowest gap, here 6000.
TEST_F(UserSoundsTest, IdsComeAfterTheHighestAndReuseGapsOnlyWhenTheRangeIsFull)
{
    UserSoundList list;
    EXPECT_EQ(list.NextId(), kFirstUserSoundId);
    ASSERT_TRUE(list.Add({6005, "a", "a.wav", 0}));
    ASSERT_TRUE(list.Add({6001, "b", "b.wav", 0}));
    EXPECT_EQ(list.NextId(), 6006);
    EXPECT_FALSE(list.Add({6001, "again", "c.wav", 0}));
    EXPECT_FALSE(list.Add({kLastUserSoundId + 1, "outside", "d.wav", 0}));
    ASSERT_TRUE(list.Add({kLastUserSoundId, "last", "e.wav", 0}));
    EXPECT_EQ(list.NextId(), kFirstUserSoundId);
    // Fills the remaining gaps. 6001 and 6005 are refused as duplicates, which does not matter
    // here. With no id left, NextId gives nothing instead of a number outside the range.
    for (int id = kFirstUserSoundId; id < kLastUserSoundId; ++id)
        (void)list.Add({id, "x", "x.wav", 0});
    EXPECT_EQ(list.NextId(), std::nullopt);
    // The range is clear of every id the board uses otherwise.
    for (const int used : {100, 102, 1004, 3325, 3600, 4409, 4499, 5099, 5101, 5102, 5232, 5243, kAddButtonId})
        EXPECT_FALSE(IsUserSoundId(used)) << used;
}

TEST_F(UserSoundsTest, ADamagedListIsKeptAsideAndItsReadableSoundsStay)
{
    // Only the first entry is good. The others have a hotkey that is no number, an id that is no
    // number, a file name that leaves the folder, too few fields, and an id already used.
    writeBytes(listPath, Bytes("[MySounds]\nFormat=1\n6000=0|good.wav|Good\n6001=x|bad.wav|Bad hotkey\n"
                               "abc=0|c.wav|No id\n6002=0|../escape.wav|Path\n6003=0|short\n6000=0|dup.wav|Twice\n"));
    const std::vector<unsigned char> original = readBytes(listPath);
    LogCapture log;
    Load();
    ASSERT_EQ(state.userSounds.size(), 1u);
    EXPECT_EQ(state.userSounds.Sounds()[0].file, "good.wav");
    EXPECT_EQ(readBytes(listPath + ".damaged"), original);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find(".damaged"), std::string::npos) << log.errors.back();
    // The sound stays in the list although its clip was never written. A missing clip is a matter
    // for the clip check and does not make the list damaged.
    EXPECT_TRUE(UserClipProblem(state, 6000)) << "the clip file is missing";

    // The rewritten list holds the readable sound; a second damage goes to a new name.
    Load();
    EXPECT_EQ(state.userSounds.size(), 1u);
    writeBytes(listPath, Bytes("garbage without a section\n"));
    Load();
    EXPECT_TRUE(state.userSounds.empty());
    // The first copy must keep its bytes, or a second accident would wipe out what could still be
    // rescued from the first.
    EXPECT_EQ(readBytes(listPath + ".damaged"), original);
    EXPECT_EQ(readBytes(listPath + ".damaged-2"), Bytes("garbage without a section\n"));
}

TEST_F(UserSoundsTest, AnUnreadableListIsNeverReplaced)
{
    // A folder in the file's place cannot be read as a list, even by a user whom file permissions
    // would not stop.
    std::filesystem::create_directory(listPath);
    LogCapture log;
    Load();
    EXPECT_FALSE(state.userListWritable);
    std::string error;
    EXPECT_FALSE(AddUserSound(state, "x", TinyWave(), error));
    EXPECT_TRUE(std::filesystem::is_directory(listPath));
    // The refusal must come before anything is written, or a clip would be left on disk that no
    // list names.
    EXPECT_FALSE(std::filesystem::exists(folder.File("sounds")));
}

TEST_F(UserSoundsTest, TheListIsReplacedAtomicallyThroughALink)
{
    Load();
    (void)Add("One");
    const std::string target = folder.File("real-list.ini");
    // Moves the list away and leaves a link to it. Renaming a new file over the link would replace
    // the link itself, so the second add has to write to the target.
    std::filesystem::rename(listPath, target);
    std::filesystem::create_symlink(target, listPath);
    (void)Add("Two");
    EXPECT_TRUE(std::filesystem::is_symlink(listPath));
    // A leftover would be named like the list with something after ".ini.", which neither the list
    // nor its target contains.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".ini."), std::string::npos) << "no temporary file left";
    Load();
    EXPECT_EQ(state.userSounds.size(), 2u);
}

TEST_F(UserSoundsTest, ADamagedOrMissingClipIsNamed)
{
    Load();
    const int id = Add("Clip");
    const std::string clip = UserClipPath(state, *state.userSounds.Find(id));
    writeBytes(clip, Bytes("not a wave file at all"));
    const auto damaged = UserClipProblem(state, id);
    ASSERT_TRUE(damaged);
    // Looks for the word for "damaged", and further down for "does not exist", so the two causes
    // must give different texts.
    EXPECT_NE(damaged->find("损坏"), std::string::npos);
    std::string error;
    EXPECT_FALSE(ReadUserClip(state, id, error));
    std::filesystem::remove(clip);
    const auto missing = UserClipProblem(state, id);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("不存在"), std::string::npos);
}

TEST(UserSoundNames, CaptionsComeFromFileNames)
{
    // Only the last extension is cut off, and a leading dot does not start one, so ".hidden" keeps
    // its whole name.
    EXPECT_EQ(CaptionFromPath("/music/My Song.final.flac"), "My Song.final");
    EXPECT_EQ(CaptionFromPath("plain"), "plain");
    EXPECT_EQ(CaptionFromPath("/x/.hidden"), ".hidden");
    EXPECT_TRUE(IsClipFileName("sound-6000.wav"));
    // In turn: empty, no name before the extension, a folder part, the parent folder, and a space.
    for (const char* bad : {"", ".wav", "a/b.wav", "..", "a b.wav"})
        EXPECT_FALSE(IsClipFileName(bad)) << bad;
}
