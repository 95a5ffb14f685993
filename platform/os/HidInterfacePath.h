#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names of HID interfaces. A name is the device node followed by the
// interface's ids in the form "#VID_xxxx&PID_xxxx" (four upper-case hex digits
// each), e.g. "/dev/hidraw3#VID_34B7&PID_0A06". Enumeration and hot-plug
// notifications use the same form, so a name from either identifies the
// interface and its ids can be read back from it.
namespace jt6os {

std::string MakeHidInterfacePath(std::string_view node, uint16_t vendorId, uint16_t productId);

// The device node of an interface name: everything before the first '#'.
std::string_view HidNodeOfPath(std::string_view path);

// Reads the ids from the HID_ID property of a kernel HID device
// ("BBBB:VVVVVVVV:PPPPPPPP", bus, vendor and product in hex). False when the
// text has not that form or an id does not fit 16 bits.
[[nodiscard]] bool ParseHidIdProperty(std::string_view property, uint16_t& vendorId, uint16_t& productId);

} // namespace jt6os
