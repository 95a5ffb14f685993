#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Messages.h"
#include "platform/os/HidHotplug.h"

class CHidDeviceBuilder;

// Keeps the device stack connected to a present device without the user's
// help: the open device is closed when it goes away (and another matching
// one taken), and a matching device that arrives while none is open is
// opened. UI thread only; nothing here is shown to the user.

// Reads the ids out of an interface name: the four characters after the
// first "#VID_" (case-sensitive) are the vendor id, the four at offsets 14 to
// 17 from that '#' the product id, both hexadecimal; the five characters in
// between are not examined. False when there is no "#VID_", or a group is not
// four hexadecimal digits.
[[nodiscard]] bool ParseVidPid(std::string_view name, uint16_t& vendorId, uint16_t& productId);

// How long a removal waits between closing the device and looking for another.
inline constexpr int kReopenDelayMs = 200;

// Handles one device notification (WM_DEVICECHANGE with event data) for the
// stack of builder, whose device has the given ids:
// - DBT_DEVICEREMOVECOMPLETE of the open device (its path compared without
//   regard to case): close it, wait kReopenDelayMs, then open the first
//   matching device present, if any;
// - DBT_DEVICEARRIVAL while no device is open: open the arriving interface
//   when its name carries the ids;
// - anything else, or data that is not a device-interface notification:
//   nothing.
void OnDeviceChange(CHidDeviceBuilder& builder, uint16_t vendorId, uint16_t productId, SOUI::WPARAM eventCode,
                    const jt6os::HidDeviceBroadcast* data);
