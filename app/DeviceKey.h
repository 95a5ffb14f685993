#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// data.dat: an optional INI file next to the executable that names the
// device's USB ids. The program only reads it.
inline constexpr std::string_view kDeviceKeyFileName = "data.dat";

struct DeviceKey {
    std::uint32_t productId;
    std::uint32_t vendorId;
};

// The path of data.dat in `programFolder`.
std::string DeviceKeyPath(std::string_view programFolder);

// Reads "Config" "pid" and "vid" from the file at `path` as decimal profile
// integers: a missing file or key gives the device's own ids (0x34B7 / 0x0A06),
// a value that is no decimal number ("0x1234", "abc") reads as 0. The values
// are kept whole; the device search uses their low 16 bits.
DeviceKey ReadDeviceKey(const std::string& path);
