#pragma once

#include <string>
#include <string_view>

// Where the board's sounds go, as the user chose it: kept in the settings
// file (BoardSettings.h) in a section of its own, "Output", with the keys
// "Device" (the sound server's name of the chosen output; absent for the
// system default), "VirtualMic" and "Overlap" (1 on, 0 off; absent is off).
// Each write changes one key of that section and leaves every other line of
// the file as it is; it replaces the file atomically, never a file that
// exists but cannot be read (logged, and the change holds for this run only).
// An empty path (no data folder) reads the defaults and writes nothing.
struct OutputSettings {
    std::string device; // empty: the system default
    bool virtualMicrophone = false;
    bool overlap = false;
};

inline constexpr std::string_view kOutputSection = "Output";
inline constexpr std::string_view kOutputDeviceKey = "Device";
inline constexpr std::string_view kVirtualMicKey = "VirtualMic";
inline constexpr std::string_view kOverlapKey = "Overlap";

// The choice stored in the file at `path`; whatever is missing or unreadable
// reads as the default (an unreadable file is logged).
OutputSettings ReadOutputSettings(const std::string& path);

// Stores the chosen output; an empty name removes the key.
[[nodiscard]] bool WriteOutputDevice(const std::string& path, std::string_view device);
[[nodiscard]] bool WriteVirtualMicrophone(const std::string& path, bool on);
[[nodiscard]] bool WriteOverlap(const std::string& path, bool on);
