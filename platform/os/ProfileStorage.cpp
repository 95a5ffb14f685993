#include "platform/os/ProfileStorage.h"

#include <cerrno>
#include <cstring>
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
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

ProfileLoad LoadProfile(const std::string& path)
{
    ProfileLoad result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.status = ProfileLoadStatus::Missing;
        } else {
            result.status = ProfileLoadStatus::Unreadable;
            result.error = Describe("cannot open", path, errno);
        }
        return result;
    }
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

    mode_t mode = 0600;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // created with mode 0600
    if (fd < 0)
        return fail(Describe("cannot create a temporary file for", path, errno));

    const std::vector<unsigned char> bytes = document.Serialize();
    bool ok = WriteAll(fd, bytes);
    int err = errno;
    if (ok && mode != 0600 && ::fchmod(fd, mode) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(Describe("cannot write", path, err));
    }
    // Make the rename itself durable.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace jt6os
