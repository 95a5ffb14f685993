#include "platform/os/RuntimeFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using jt6os::RuntimeFolderFor;
using jt6test::TempFolder;

namespace {
constexpr uid_t otherUid = 65534;
}

TEST(RuntimeFolder, UsesAnAbsoluteXdgRuntimeDir)
{
    TempFolder temp;
    EXPECT_EQ(RuntimeFolderFor(temp.Str().c_str(), "/nonexistent", geteuid()), temp.Str());
}

TEST(RuntimeFolder, FallsBackToAPrivateFolderUnderTmp)
{
    TempFolder temp;
    const std::string expected = temp.Str() + "/velkor-jt6-" + std::to_string(geteuid());
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        EXPECT_EQ(RuntimeFolderFor(xdg, temp.Str(), geteuid()), expected);
        struct stat st {};
        ASSERT_EQ(lstat(expected.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(RuntimeFolder, RefusesFoldersOthersCouldReach)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& temp)> squat;
        bool needsRoot;
    };
    const Case cases[] = {
        {"open to others", [](const std::string& f, const std::string&) { mkdir(f.c_str(), 0755); }, false},
        {"open to the group",
         [](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0770);
             chmod(f.c_str(), 0770);
         },
         false},
        {"a symbolic link to a private folder",
         [](const std::string& f, const std::string& t) {
             mkdir((t + "/target").c_str(), 0700);
             symlink((t + "/target").c_str(), f.c_str());
         },
         false},
        {"a plain file", [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; }, false},
        {"owned by another user",
         [](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0700);
             ASSERT_EQ(chown(f.c_str(), otherUid, otherUid), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0)
            continue;
        TempFolder temp;
        const std::string squatted = temp.Str() + "/velkor-jt6-" + std::to_string(geteuid());
        c.squat(squatted, temp.Str());
        EXPECT_EQ(RuntimeFolderFor(nullptr, temp.Str(), geteuid()), "") << c.what << " (fallback)";
        EXPECT_EQ(RuntimeFolderFor(squatted.c_str(), "/nonexistent", geteuid()), "") << c.what << " (XDG_RUNTIME_DIR)";
    }
}
