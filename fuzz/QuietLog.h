#pragma once

#include "platform/core/Log.h"

// The fuzz targets feed the parsers mostly bad input, which they log; writing
// every line to standard error would cost more than the parsing. Installing
// this manager takes every entry and drops it.
namespace jt6fuzz {

class QuietLog final : public SOUI::ILogMgr {
public:
    bool Accepts(int, std::string_view) const override { return true; }
    void Write(int, std::string_view, const char*, int, const char*, std::string_view) override {}
};

inline void SilenceLog()
{
    static QuietLog quiet;
    SOUI::SetLogMgr(&quiet);
}

} // namespace jt6fuzz
