#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The board's settings file as the program left it on disk, read without the
// program's own code: UTF-16LE with a byte-order mark, sections and keys
// matched without regard to case, hotkeys as {id, code} records in hex with
// a checksum byte.
class SettingsFile {
public:
    // Nothing when the file is missing or is not UTF-16LE with its mark.
    static std::optional<SettingsFile> Read(const std::filesystem::path& path);

    // The value of a key, or nothing.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::optional<int> number(const std::string& section, const std::string& key) const;
    // The hotkey codes by sound id, from the records of section "HotKey".
    std::map<int32_t, uint32_t> hotkeys() const;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_; // lower-case names
};

// Waits until the settings file exists and `check` holds for it, asked again
// whenever something in its folder is written or renamed; true when it held
// within `timeout`. The folder must exist.
bool WaitForSettings(const std::filesystem::path& path, const std::function<bool(const SettingsFile&)>& check,
                     std::chrono::milliseconds timeout);
