#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// A folder of the fuzzing process's own, made on first use, and the bytes of
// one input written to a file in it for the readers that take a path.
namespace jt6fuzz {

inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/jt6fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

} // namespace jt6fuzz
