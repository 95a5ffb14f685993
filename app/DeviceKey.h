#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// data.dat: an optional INI file that names the device's USB ids. The program
// only reads it. It is looked for next to the executable first and, when
// there is none, in the system configuration folder (/etc/velkor-jt6 for the
// package, which ships a commented one that changes nothing).
inline constexpr std::string_view kDeviceKeyFileName = "data.dat";

struct DeviceKey {
    std::uint32_t productId;
    std::uint32_t vendorId;
};

// The path of data.dat in `folder`.
std::string DeviceKeyPath(std::string_view folder);

// The data.dat to read: the one in `programFolder` when it exists (whatever
// it holds), else the one in `configFolder`, whether it exists or not.
std::string FindDeviceKeyFile(std::string_view programFolder, std::string_view configFolder);

// Reads "Config" "pid" and "vid" from the file at `path` as decimal profile
// integers: a missing file or key gives the device's own ids (0x34B7 / 0x0A06),
// a value that is no decimal number ("0x1234", "abc") reads as 0. The values
// are kept whole; the device search uses their low 16 bits. A line is a
// key=value pair as it stands, so "; vid=1" or "#vid=1" names no key "vid".
// Only a regular file is read, without blocking: anything else at the path
// (a FIFO, a socket, a folder) is logged and reads as a missing file.
DeviceKey ReadDeviceKey(const std::string& path);
