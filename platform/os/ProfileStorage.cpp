/*
 * Moves whole profile documents between disk and memory. Loading opens the path first and then
 * inspects the open descriptor, so the checks and the reads concern the same file. Storing finds
 * the real target behind any links, fills a temporary file beside it and renames that over the
 * target; both lie in one folder because a rename cannot cross file systems. The cleanup resolves
 * the path in the same way and knows leftovers by their name, so the suffix in StoreProfile and
 * the test in IsTempName must change together.
 */
#include "platform/os/ProfileStorage.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace jt6os {

namespace {

std::string Describe(const char* what, const std::string& path, int err)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Loops because write may take fewer bytes than it was offered. After false, errno still holds the
// cause, which StoreProfile saves at once.
bool WriteAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a.ini" the part before the slash is empty, so the root folder is named explicitly.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The path a write must replace: `path` itself, or the final target of the
// symbolic links at it (which need not exist yet). Empty, with errno set,
// when the links loop.
std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    // The limit ends a walk through links that point at each other.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A failed lstat also ends the walk, because a link may lead to a file that a store has
        // yet to create.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        // One byte is held back for the terminator, which readlink does not write.
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0)
            return {};
        target[n] = '\0';
        // A relative target counts from the folder of the link: "/a/b.ini" pointing to "../c.ini"
        // becomes "/a/../c.ini".
        current = target[0] == '/' ? std::string(target) : FolderOf(current) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

// Whether this user may change the regular file `st` describes: its owner
// needs the owner's write bit (a file made read-only stays so, even for
// root); anyone else the permission the system grants.
bool MayWrite(const std::string& path, const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    // AT_EACCESS tests the effective user, the same identity that the owner comparison uses.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether `name` is "<file>.XXXXXX" as mkostemp makes it.
bool IsTempName(std::string_view name, std::string_view file)
{
    // Seven is the dot plus six random characters, so "a.ini.Ab12Cd" fits "a.ini" and "a.ini.bak"
    // does not. The length test comes first and keeps the index of the dot in range.
    if (name.size() != file.size() + 7 || !name.starts_with(file) || name[file.size()] != '.')
        return false;
    for (const char c : name.substr(file.size() + 1)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

} // namespace

ProfileLoad LoadProfile(const std::string& path)
{
    ProfileLoad result;
    // Non-blocking: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept apart from other errors because a writer may create a missing file but must not
        // replace one it could not read.
        if (errno == ENOENT) {
            result.status = ProfileLoadStatus::Missing;
        } else {
            result.status = ProfileLoadStatus::Unreadable;
            result.error = Describe("cannot open", path, errno);
        }
        return result;
    }
    // Assumed to fail from here on; only a read that reaches the end of the file changes this to
    // Loaded.
    result.status = ProfileLoadStatus::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = Describe("cannot inspect", path, errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = path + " is not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > kMaxProfileFileBytes) {
        result.error = path + " is too large for a profile file";
    } else {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        bool failed = false;
        for (;;) {
            // A full buffer does not prove the end of the file, which may have grown since fstat;
            // only a read of 0 bytes does. A 100-byte file therefore gets room for 4196 bytes
            // before the last read. An empty file needs the room too, since a read into no space
            // would also return 0.
            if (got == bytes.size()) {
                if (bytes.size() >= kMaxProfileFileBytes) {
                    result.error = path + " is too large for a profile file";
                    failed = true;
                    break;
                }
                bytes.resize(bytes.size() + 4096);
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.error = Describe("cannot read", path, errno);
                failed = true;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed) {
            // Cuts off the unused tail, whose zero bytes would otherwise be parsed as text.
            bytes.resize(got);
            result.document = ProfileDocument::Parse(bytes);
            result.status = ProfileLoadStatus::Loaded;
        }
    }
    ::close(fd);
    return result;
}

bool StoreProfile(const std::string& path, const ProfileDocument& document, std::string* error)
{
    const auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };

    const std::string target = ResolveLinks(path);
    if (target.empty())
        return fail(Describe("cannot follow the link", path, errno));

    // The mode mkostemp gives, so a new file needs no fchmod.
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(target + " is not a regular file");
        // Renaming asks for write permission on the folder, not on the file, so a read-only file
        // would be replaced without this test.
        if (!MayWrite(target, st))
            return fail(target + " is read-only");
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(Describe("cannot inspect", target, errno));
    }

    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // created with mode 0600
    if (fd < 0)
        return fail(Describe("cannot create a temporary file for", path, errno));

    const std::vector<unsigned char> bytes = document.Serialize();
    bool ok = WriteAll(fd, bytes);
    // Saved before later calls can overwrite errno. Each step below runs or reports only while
    // `ok` holds, so the first failure is the one described.
    int err = errno;
    if (ok && mode != 0600 && ::fchmod(fd, mode) != 0) {
        ok = false;
        err = errno;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Closed even after a failure, to release the descriptor, but its error counts only when
    // nothing failed before.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(Describe("cannot write", path, err));
    }
    // Make the rename itself durable.
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure to open or flush the folder does not change
    // the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::size_t RemoveStaleProfileTemps(const std::string& path)
{
    const std::string target = ResolveLinks(path);
    if (target.empty())
        return 0;
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    DIR* dir = ::fdopendir(folder);
    // On success the stream owns the descriptor and closedir closes it; on failure it still has to
    // be closed here.
    if (!dir) {
        ::close(folder);
        return 0;
    }
    const std::string file = NameOf(target);
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name, file))
            continue;
        struct stat st {};
        // Looks at the entry itself without following it, so a symbolic link with a matching name
        // is left alone.
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace jt6os
