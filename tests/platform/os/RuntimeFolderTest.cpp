#include "platform/os/RuntimeFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using jt6os::CacheFolderFor;
using jt6os::RuntimeFolderFor;
using jt6test::TempFolder;

namespace {

constexpr uid_t otherUid = 65534;

// Makes `folder` a private folder of another user. As root a forked child
// that has become that user creates it in a sticky, world-writable folder,
// as a second local user would; otherwise the folder is ours and the check
// is asked on behalf of another uid (the ownership test sees the same
// mismatch). Returns the uid to check for.
uid_t MakeForeignFolder(const std::string& folder)
{
    if (geteuid() != 0) {
        EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
        return otherUid;
    }
    const std::string parent = folder.substr(0, folder.rfind('/'));
    chmod(parent.c_str(), 01777);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(otherUid) != 0 || setuid(otherUid) != 0)
            _exit(2);
        _exit(mkdir(folder.c_str(), 0700) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second user could not create " << folder;
    return geteuid();
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(RuntimeFolder, UsesAPrivateXdgRuntimeDir)
{
    TempFolder temp;
    EXPECT_EQ(RuntimeFolderFor(temp.Str().c_str(), "/nonexistent", geteuid()), temp.Str());
}

TEST(RuntimeFolder, WithoutXdgRuntimeDirUsesAPrivateFolderInTheCacheFolder)
{
    TempFolder temp;
    const std::string cache = temp.Str() + "/home/.cache";
    const std::string expected = cache + "/velkor-jt6";
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        EXPECT_EQ(RuntimeFolderFor(xdg, cache, geteuid()), expected);
        EXPECT_TRUE(S_ISDIR(ModeOf(expected)));
        EXPECT_EQ(ModeOf(expected) & 0777, 0700u);
        EXPECT_EQ(ModeOf(cache) & 0777, 0700u) << "a missing cache folder is made private";
    }
    EXPECT_EQ(RuntimeFolderFor(nullptr, "", geteuid()), "") << "no cache folder: no guard (logged)";
}

TEST(RuntimeFolder, CacheFolderFollowsTheBaseDirectoryRules)
{
    struct Case {
        const char* xdgCacheHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/c", "/h", "/c"},         {nullptr, "/h", "/h/.cache"}, {"", "/h/", "/h/.cache"},
        {"rel", "/h", "/h/.cache"}, {nullptr, "rel", ""},         {nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CacheFolderFor(c.xdgCacheHome, c.home), c.expected)
            << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

// Whoever could write into the runtime folder could take the lock or the
// socket. A refused XDG_RUNTIME_DIR falls back to the cache folder; a refused
// folder there leaves no folder at all (the caller runs unguarded and logs it).
TEST(RuntimeFolder, RefusesFoldersOthersCouldReach)
{
    struct Case {
        const char* what;
        // Puts the thing at `folder`; returns the uid to check for.
        std::function<uid_t(const std::string& folder, const std::string& temp)> squat;
    };
    const uid_t me = geteuid();
    const Case cases[] = {
        {"open to others",
         [me](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0755);
             return me;
         }},
        {"open to the group",
         [me](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0770);
             chmod(f.c_str(), 0770);
             return me;
         }},
        {"a symbolic link to a private folder",
         [me](const std::string& f, const std::string& t) {
             mkdir((t + "/target").c_str(), 0700);
             symlink((t + "/target").c_str(), f.c_str());
             return me;
         }},
        {"a plain file",
         [me](const std::string& f, const std::string&) {
             std::ofstream(f) << "x";
             return me;
         }},
        {"created by another user", [](const std::string& f, const std::string&) { return MakeForeignFolder(f); }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string cache = temp.Str() + "/cache";
        ASSERT_EQ(mkdir(cache.c_str(), 0700), 0);

        const std::string runtime = temp.Str() + "/run";
        const uid_t uid = c.squat(runtime, temp.Str());
        EXPECT_EQ(RuntimeFolderFor(runtime.c_str(), cache, uid), cache + "/velkor-jt6")
            << c.what << " (XDG_RUNTIME_DIR)";

        TempFolder other;
        const std::string squatted = other.Str() + "/velkor-jt6";
        const uid_t uid2 = c.squat(squatted, other.Str());
        EXPECT_EQ(RuntimeFolderFor(nullptr, other.Str(), uid2), "") << c.what << " (cache folder)";
    }
}
