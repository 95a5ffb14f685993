// The profile-file functions against real files in a temporary folder.
#include "platform/os/ProfileFile.h"
#include "platform/os/ProfileStorage.h"
#include "tests/platform/os/ProfileTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>

using namespace jt6os;
using jt6test::asciiFile;
using jt6test::readBytes;
using jt6test::utf16File;
using jt6test::writeBytes;

namespace {

// Puts exact bytes into a settings file, calls the profile functions on it and compares the values
// returned or the bytes left behind. Comparing bytes catches what reading a value back would miss:
// line ends, the byte-order mark, the order of lines and sections that should not have changed.
// Inodes, mode bits and the number of folder entries show how a file was replaced, or that it was
// not. Each test has a folder of its own.
class ProfileFileTest : public ::testing::Test {
protected:
    jt6test::TempFolder folder;
    // Only a path: the file does not exist until a test creates it. The folder has to be declared
    // first, since this initialiser uses it.
    std::string ini = folder.File("settings.ini");
};

} // namespace

TEST_F(ProfileFileTest, IntegersAreReadAsTheWindowsProfileFunctionReadsThem)
{
    writeBytes(ini, utf16File("[Config]\r\n"
                              "plain=42\r\n"
                              "negative=-7\r\n"
                              "plus=+5\r\n"
                              "blanks=   19\r\n"
                              "hex=0x1234\r\n"
                              "word=abc\r\n"
                              "tail=12abc\r\n"
                              "empty=\r\n"
                              "quoted=\"9\"\r\n"
                              "wraps=4294967297\r\n"));
    // Reading stops at the first character that is no digit, so 12abc gives 12 and 0x1234 gives 0.
    // A word gives 0 as well, while an empty value or a missing key gives the default 55.
    // 4294967297 is 2^32 + 1 and wraps to 1.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 42}, {"PLAIN", 42}, {"negative", -7}, {"plus", 5},   {"blanks", 19}, {"hex", 0},
        {"word", 0},   {"tail", 12},  {"empty", 55},    {"quoted", 9}, {"wraps", 1},   {"absent", 55},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("config", c.key, 55, ini), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Other", "plain", 55, ini), 55);
    EXPECT_EQ(GetPrivateProfileInt("Config", "plain", 55, folder.File("missing.ini")), 55);
}

TEST_F(ProfileFileTest, WritesKeepEverythingElseAndMatchNamesWithoutCase)
{
    writeBytes(ini, utf16File("; written by hand\r\n"
                              "[Mine]\r\n"
                              "keep = me \r\n"
                              "\r\n"
                              "[Config]\r\n"
                              "Volume=10\r\n"
                              "note without equals\r\n"
                              "\r\n"
                              "[Tail]\r\n"
                              "x=1\r\n"));
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "volume", "80", ini));
    // A new key goes after the section's last line that is not blank, so the empty line before
    // [Tail] still separates the two. A replaced key stays in its place but takes the caller's
    // spelling, as volume does above, while the section heading keeps its own.
    ASSERT_TRUE(WritePrivateProfileString("config", "TopMost", "0", ini));
    ASSERT_TRUE(WritePrivateProfileString("New", "a", "b", ini));
    EXPECT_EQ(readBytes(ini), utf16File("; written by hand\r\n"
                                        "[Mine]\r\n"
                                        "keep = me \r\n"
                                        "\r\n"
                                        "[Config]\r\n"
                                        "volume=80\r\n"
                                        "note without equals\r\n"
                                        "TopMost=0\r\n"
                                        "\r\n"
                                        "[Tail]\r\n"
                                        "x=1\r\n"
                                        "[New]\r\n"
                                        "a=b\r\n"));
    // Blanks around the name and the value are dropped on reading only; the line in the file keeps
    // them.
    EXPECT_EQ(GetPrivateProfileString("mine", "KEEP", "", ini), "me");

    // No value deletes the key, and no key deletes the whole section along with its trailing blank
    // line. The comment above [Mine] belongs to no section and stays.
    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", std::nullopt, ini));
    ASSERT_TRUE(WritePrivateProfileString("mine", std::nullopt, std::nullopt, ini));
    EXPECT_EQ(readBytes(ini), utf16File("; written by hand\r\n"
                                        "[Config]\r\n"
                                        "note without equals\r\n"
                                        "TopMost=0\r\n"
                                        "\r\n"
                                        "[Tail]\r\n"
                                        "x=1\r\n"
                                        "[New]\r\n"
                                        "a=b\r\n"));
}

TEST_F(ProfileFileTest, DeletingASectionRemovesEveryCopyOfIt)
{
    // The two headings differ in case and have another section between them, so stopping at the
    // first match would leave the stale entry behind.
    writeBytes(ini, utf16File("[HotKey]\r\ncount=1\r\n[Config]\r\nVolume=3\r\n[hotkey]\r\n0=stale\r\n"));
    ASSERT_TRUE(WritePrivateProfileString("HotKey", std::nullopt, std::nullopt, ini));
    EXPECT_EQ(readBytes(ini), utf16File("[Config]\r\nVolume=3\r\n"));
}

TEST_F(ProfileFileTest, ANewFileIsUtf16WithItsMarkAndPrivateToTheUser)
{
    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", "76", ini));
    EXPECT_EQ(readBytes(ini), utf16File("[Config]\r\nVolume=76\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ProfileFileTest, AWriteReplacesTheFileAtomicallyAndKeepsItsMode)
{
    writeBytes(ini, utf16File("[Config]\r\nVolume=1\r\n"));
    // Differs from the 0600 a new file gets, so a replacement that did not take over the old mode
    // would show.
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);

    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", "2", ini));
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was rewritten in place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    std::filesystem::create_directory(ini);
    // Unreadable has to be told apart from missing. A missing file may be created from an empty
    // document, but doing so here would throw away content that could not be read.
    EXPECT_EQ(LoadProfile(ini).status, ProfileLoadStatus::Unreadable);
    EXPECT_FALSE(WritePrivateProfileString("Config", "Volume", "76", ini));
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    EXPECT_EQ(GetPrivateProfileInt("Config", "Volume", 5, ini), 5);

    // A write into a folder that does not exist fails and leaves nothing.
    EXPECT_FALSE(WritePrivateProfileString("Config", "Volume", "1", folder.File("no/such.ini")));
}

TEST_F(ProfileFileTest, PlainTextFilesWrittenByHandReadAndKeepTheirEncoding)
{
    // LF line ends, no mark, and a byte that is no UTF-8 in a comment.
    std::vector<unsigned char> bytes = asciiFile("[config]\nvid = 1155\npid=22352\n; \xB0\xE6\n");
    writeBytes(ini, bytes);
    EXPECT_EQ(GetPrivateProfileInt("Config", "vid", 0, ini), 1155);
    EXPECT_EQ(GetPrivateProfileInt("Config", "pid", 0, ini), 22352);

    // A rewrite turns all line ends into CRLF but leaves the rest of the untouched lines alone:
    // the blanks in the vid line and the two odd bytes come through, and no mark is added.
    ASSERT_TRUE(WritePrivateProfileString("Config", "pid", "1", ini));
    EXPECT_EQ(readBytes(ini), asciiFile("[config]\r\nvid = 1155\r\npid=1\r\n; \xB0\xE6\r\n"));

    // The UTF-8 mark must not be taken as part of the first heading, or [Config] would not be
    // found. It is written back.
    writeBytes(ini, asciiFile("\xEF\xBB\xBF[Config]\r\nvid=7\r\n"));
    EXPECT_EQ(GetPrivateProfileInt("Config", "vid", 0, ini), 7);
    ASSERT_TRUE(WritePrivateProfileString("Config", "vid", "8", ini));
    EXPECT_EQ(readBytes(ini), asciiFile("\xEF\xBB\xBF[Config]\r\nvid=8\r\n"));
}

TEST_F(ProfileFileTest, Utf16TextSurvivesARewriteUnchanged)
{
    // "[名]\r\n键=𝄞\r\n" with a lone high surrogate at the end of the value.
    const std::vector<unsigned char> original{0xFF, 0xFE, '[',  0,    0x0D, 0x54, ']',  0,    '\r',
                                              0,    '\n', 0,    0x2E, 0x95, '=',  0,    0x34, 0xD8,
                                              0x1E, 0xDD, 0x00, 0xD8, '\r', 0,    '\n', 0};
    writeBytes(ini, original);
    // D834 DD1E is a surrogate pair: 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E. The lone D800 has
    // no partner and is returned as the three bytes ED A0 80, so that it can be turned back into
    // the same unit on writing.
    EXPECT_EQ(GetPrivateProfileString("名", "键", "", ini), "\U0001D11E\xED\xA0\x80");

    ASSERT_TRUE(WritePrivateProfileString("Other", "k", "v", ini));
    std::vector<unsigned char> expected = original;
    for (const char c : std::string_view("[Other]\r\nk=v\r\n")) {
        expected.push_back(static_cast<unsigned char>(c));
        expected.push_back(0);
    }
    EXPECT_EQ(readBytes(ini), expected);
}

TEST_F(ProfileFileTest, StructsAreHexWithAChecksumAndBadValuesFail)
{
    const std::array<unsigned char, 8> record{0x10, 0x0E, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00};
    ASSERT_TRUE(WritePrivateProfileStruct("HotKey", "0", record, ini));
    // Two hex digits for each byte, then one more byte with their sum: 0x10 + 0x0E + 0x61 = 0x7F.
    // Eight bytes thus take 18 digits.
    EXPECT_EQ(GetPrivateProfileString("HotKey", "0", "", ini), "100E0000610000007F");

    std::array<unsigned char, 8> read{};
    ASSERT_TRUE(GetPrivateProfileStruct("hotkey", "0", read, ini));
    EXPECT_EQ(read, record);

    const std::array<unsigned char, 8> untouched{1, 2, 3, 4, 5, 6, 7, 8};
    // Each value departs from the valid one in a single way. The short one has all eight data
    // bytes but no checksum.
    const struct {
        const char* value;
        const char* why;
    } bad[] = {
        {"100E0000610000007E", "wrong sum"},
        {"100E000061000000", "too short"},
        {"100E0000610000007F00", "too long"},
        {"100E00006100G0007F", "not hex"},
        {"", "empty"},
    };
    for (const auto& b : bad) {
        ASSERT_TRUE(WritePrivateProfileString("HotKey", "1", b.value, ini));
        // Filled with known bytes, since a failed read must not leave part of a record in the
        // caller's buffer.
        std::array<unsigned char, 8> out = untouched;
        EXPECT_FALSE(GetPrivateProfileStruct("HotKey", "1", out, ini)) << b.why;
        EXPECT_EQ(out, untouched) << b.why;
    }
    // Lower-case digits read as well.
    ASSERT_TRUE(WritePrivateProfileString("HotKey", "1", "100e0000610000007f", ini));
    EXPECT_TRUE(GetPrivateProfileStruct("HotKey", "1", read, ini));
    EXPECT_FALSE(GetPrivateProfileStruct("HotKey", "2", read, ini));
}

// Opening a FIFO for reading would wait for a writer for ever: only regular
// files are read, and nothing else at the path is ever replaced.
TEST_F(ProfileFileTest, OnlyRegularFilesAreReadOrReplaced)
{
    for (const auto& c : jt6test::kNotAFileCases) {
        jt6test::TempFolder here;
        const std::string path = here.File("s.ini");
        ASSERT_TRUE(jt6test::makeNotAFile(c.kind, path)) << c.name;
        // Taken without following links, so a link that was replaced by a regular file is noticed
        // even if its target is unharmed.
        const mode_t type = jt6test::fileTypeAt(path);

        const ProfileLoad load = LoadProfile(path);
        EXPECT_EQ(load.status, ProfileLoadStatus::Unreadable) << c.name;
        EXPECT_NE(load.error.find(path), std::string::npos) << c.name << ": " << load.error;
        EXPECT_EQ(GetPrivateProfileInt("Config", "Volume", 5, path), 5) << c.name;
        EXPECT_FALSE(WritePrivateProfileString("Config", "Volume", "1", path)) << c.name;
        std::string error;
        // StoreProfile is given a document that was never loaded, so it has to refuse by itself
        // and cannot rely on an earlier failed load.
        EXPECT_FALSE(StoreProfile(path, ProfileDocument(), &error)) << c.name;
        EXPECT_EQ(jt6test::fileTypeAt(path), type) << c.name << " was replaced";
    }
}

TEST_F(ProfileFileTest, ASymbolicLinkIsWrittenThroughToItsTarget)
{
    std::filesystem::create_directory(folder.Path() / "real");
    const std::string target = folder.File("real/settings.ini");
    writeBytes(target, utf16File("[Config]\r\nVolume=1\r\n"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A relative link, through a second link.
    ASSERT_EQ(::symlink("real/settings.ini", folder.File("hop").c_str()), 0);
    ASSERT_EQ(::symlink("hop", ini.c_str()), 0);

    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", "2", ini));
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target with its old content.
    EXPECT_EQ(jt6test::fileTypeAt(ini), S_IFLNK) << "the link stays";
    EXPECT_EQ(jt6test::fileTypeAt(folder.File("hop")), S_IFLNK);
    EXPECT_EQ(readBytes(target), utf16File("[Config]\r\nVolume=2\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the target keeps its mode";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "real"), {}), 1)
        << "no temporary file is left next to the target";

    // A link whose target does not exist yet creates the target.
    const std::string dangling = folder.File("dangling.ini");
    ASSERT_EQ(::symlink("real/new.ini", dangling.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", "3", dangling));
    EXPECT_EQ(jt6test::fileTypeAt(dangling), S_IFLNK);
    // Read through the target's real path, which shows that the new file was made there and not
    // beside the link.
    EXPECT_EQ(GetPrivateProfileInt("Config", "Volume", 0, folder.File("real/new.ini")), 3);

    // A loop of links is an error, not a hang.
    ASSERT_EQ(::symlink("loop-b", folder.File("loop-a").c_str()), 0);
    // The two links point at each other, so following them never reaches a file.
    ASSERT_EQ(::symlink("loop-a", folder.File("loop-b").c_str()), 0);
    EXPECT_FALSE(WritePrivateProfileString("Config", "Volume", "4", folder.File("loop-a")));
}

TEST_F(ProfileFileTest, Utf16BigEndianFilesStayBigEndian)
{
    writeBytes(ini, jt6test::utf16BeFile(u"[Config]\r\nVolume=12\r\n[\u540D]\r\nk=\U0001D11E\r\n"));
    EXPECT_EQ(GetPrivateProfileInt("Config", "Volume", 0, ini), 12);
    EXPECT_EQ(GetPrivateProfileString("\u540D", "k", "", ini), "\U0001D11E");

    ASSERT_TRUE(WritePrivateProfileString("Config", "Volume", "34", ini));
    // The mark FE FF and the byte order both survive. The surrogate pair in the untouched section
    // has to keep its order too.
    EXPECT_EQ(readBytes(ini), jt6test::utf16BeFile(u"[Config]\r\nVolume=34\r\n[\u540D]\r\nk=\U0001D11E\r\n"));
}

// The Windows profile functions refuse to write a read-only file; so do we,
// for its owner too (root included), and the file stays as it is.
TEST_F(ProfileFileTest, AReadOnlyFileIsNeverReplaced)
{
    const std::vector<unsigned char> original = utf16File("[Config]\r\nVolume=1\r\n");
    writeBytes(ini, original);
    // Renaming a file over another needs write permission on the folder only, and root passes
    // permission checks anyway, so the refusal has to come from looking at the mode itself.
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);

    std::string error;
    // Loading still works on a read-only file. Storing directly gives access to the error text,
    // which the string function does not hand out.
    ProfileDocument doc = LoadProfile(ini).document;
    doc.SetValue("Config", "Volume", "2");
    EXPECT_FALSE(StoreProfile(ini, doc, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_FALSE(WritePrivateProfileString("Config", "Volume", "3", ini));

    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    // The same inode and the same bytes together rule out both a replacement and a rewrite in
    // place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(ini), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(ProfileFileTest, OnlyTheTemporaryFilesOfThisFileAreRemovedAsStale)
{
    writeBytes(ini, utf16File("[Config]\r\n"));
    // A temporary file is named after the profile, with a dot and exactly six letters or digits.
    // The names to keep have five or seven, a hyphen or another base name. The last two fit the
    // pattern but are a folder and a link, not regular files.
    const char* stale[] = {"settings.ini.a1B2c3", "settings.ini.ZZZZZZ"};
    const char* kept[] = {"settings.ini.a1B2c", "settings.ini.a1B2c34", "settings.ini.a1-2c3",
                          "other.ini.a1B2c3",   "settings.ini.dir123",  "settings.ini.lnk123"};
    for (const char* name : stale)
        writeBytes(folder.File(name), {1, 2});
    for (const char* name : kept) {
        if (std::string_view(name).ends_with("dir123"))
            std::filesystem::create_directory(folder.Path() / name);
        else if (std::string_view(name).ends_with("lnk123"))
            ASSERT_EQ(::symlink("settings.ini", folder.File(name).c_str()), 0);
        else
            writeBytes(folder.File(name), {1});
    }

    EXPECT_EQ(RemoveStaleProfileTemps(ini), 2u);
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
    // Looks at the link itself; following it would report on settings.ini instead.
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder.Path() / name))) << name;
    EXPECT_EQ(readBytes(ini), utf16File("[Config]\r\n"));
}
