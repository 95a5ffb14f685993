/*
 * Checks how the data folder is chosen and created, and what the running binary reports as its own
 * folder and name. The choice is tested by passing both variables' values as arguments, so that
 * table leaves the environment alone. Creation is tested through the real variables, which a
 * fixture saves before each test and puts back afterwards.
 */
#include "platform/os/Folders.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <vector>

using jt6os::DataFolderFor;
using jt6test::TempFolder;

TEST(Folders, DataFolderFromTheEnvironment)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // Null stands for an unset variable. An absolute XDG_DATA_HOME wins and needs no HOME;
    // otherwise an absolute HOME gets /.local/share added. With neither, the result is empty. A
    // trailing slash is not doubled, so "/" gives "/.local/share/VelkorJt6".
    const Case cases[] = {
        {"/data", "/home/u", "/data/VelkorJt6"},
        {"/data/", "/home/u", "/data/VelkorJt6"},
        {nullptr, "/home/u", "/home/u/.local/share/VelkorJt6"},
        {"", "/home/u", "/home/u/.local/share/VelkorJt6"},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {"data", "/home/u", "/home/u/.local/share/VelkorJt6"},
        {nullptr, "/home/u/", "/home/u/.local/share/VelkorJt6"},
        {nullptr, "/", "/.local/share/VelkorJt6"},
        {"/data", nullptr, "/data/VelkorJt6"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "relative/home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolderFor(c.xdgDataHome, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(Folders, ProgramFolderAndExecutableNameOfThisProcess)
{
    // The expected path has its symbolic links resolved, so the reported folder must be a resolved
    // one too.
    EXPECT_EQ(jt6os::ProgramFolder(), std::filesystem::canonical(JT6_TEST_BINARY_DIR).string());
    EXPECT_EQ(jt6os::ExecutableName(), "os_folders_test");
}

class PrepareDataFolder : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer. Nullopt
            // keeps unset apart from empty, so TearDown can unset the variable again.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PrepareDataFolder, CreatesMissingLevelsPrivately)
{
    TempFolder temp;
    setenv("XDG_DATA_HOME", temp.Str().c_str(), 1);
    const std::string folder = jt6os::PrepareDataFolder();
    EXPECT_EQ(folder, temp.Str("VelkorJt6"));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits. With a umask of 022, a folder made with mode 0777 would
    // show 0755 here.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // An existing folder is kept as it is, contents included.
    chmod(folder.c_str(), 0750);
    std::ofstream(folder + "/keep") << "x";
    EXPECT_EQ(jt6os::PrepareDataFolder(), folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // 0750 differs from the 0700 of a new folder, so a call that reset the mode would show.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/keep"));

    // A fresh account without the parents: they are made too, privately.
    setenv("XDG_DATA_HOME", temp.Str("missing/share").c_str(), 1);
    EXPECT_EQ(jt6os::PrepareDataFolder(), temp.Str("missing/share/VelkorJt6"));
    for (const char* level : {"missing", "missing/share", "missing/share/VelkorJt6"}) {
        ASSERT_EQ(stat(temp.Str(level).c_str(), &st), 0) << level;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
}

TEST_F(PrepareDataFolder, EmptyWithoutHome)
{
    // Both must go, since either one alone still yields a folder.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(jt6os::PrepareDataFolder(), "");
}
