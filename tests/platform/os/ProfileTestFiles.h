#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace jt6test {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "jt6-profile-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// UTF-16LE bytes with the byte-order mark of an ASCII text.
inline std::vector<unsigned char> utf16File(std::string_view ascii)
{
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (const char c : ascii) {
        bytes.push_back(static_cast<unsigned char>(c));
        // A zero high byte is right for ASCII alone; other text needs its bytes spelled out.
        bytes.push_back(0);
    }
    return bytes;
}

// UTF-16BE bytes with the byte-order mark FE FF.
inline std::vector<unsigned char> utf16BeFile(std::u16string_view text)
{
    std::vector<unsigned char> bytes{0xFE, 0xFF};
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    }
    return bytes;
}

// What can sit at a file's path instead of a regular file.
enum class NotAFile { Fifo, Socket, Folder, LinkToFifo };

struct NotAFileCase {
    NotAFile kind;
    const char* name;
};

inline constexpr NotAFileCase kNotAFileCases[] = {
    {NotAFile::Fifo, "a FIFO"},
    {NotAFile::Socket, "a socket"},
    {NotAFile::Folder, "a folder"},
    {NotAFile::LinkToFifo, "a symbolic link to a FIFO"},
};

// Puts `kind` at `path` (a short path: a socket address holds about 100
// bytes); false when it could not be made.
inline bool makeNotAFile(NotAFile kind, const std::string& path)
{
    switch (kind) {
    case NotAFile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::Folder: return ::mkdir(path.c_str(), 0700) == 0;
    case NotAFile::LinkToFifo:
        return ::mkfifo((path + ".fifo").c_str(), 0600) == 0 && ::symlink((path + ".fifo").c_str(), path.c_str()) == 0;
    case NotAFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    }
    return false;
}

// The file type at `path` itself (not following a link).
inline mode_t fileTypeAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

inline std::vector<unsigned char> asciiFile(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

} // namespace jt6test
