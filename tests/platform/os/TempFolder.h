#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace jt6test {

// A fresh folder, mode 0700, removed with everything in it at the end of the test.
struct TempFolder {
    std::filesystem::path path;

    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jt6-os.XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string Str(const char* child = nullptr) const { return child ? (path / child).string() : path.string(); }
};

} // namespace jt6test
