#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Messages.h"

// Arrival and removal of HID interfaces, as the main window receives them:
// WM_DEVICECHANGE with wParam DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
// and lParam pointing to a HidDeviceBroadcast, valid while the message is
// delivered.
namespace jt6os {

// The device type of a device-interface notification.
inline constexpr uint32_t DBT_DEVTYP_DEVICEINTERFACE = 5;

// The event data of a device notification.
struct HidDeviceBroadcast {
    uint32_t deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    // The interface name in the form of the HID seam ("/dev/hidraw3#VID_34B7&PID_0A06").
    std::string name;
};

// Receives one notification: the event code and its data.
using HidHotplugSink = std::function<void(SOUI::WPARAM eventCode, const HidDeviceBroadcast& data)>;

// A source of hot-plug notifications that a file descriptor signals: when
// GetFd() is readable, ReadEvents hands every pending notification to sink.
// UI thread only.
class IHidHotplugSource {
public:
    virtual ~IHidHotplugSource() = default;
    virtual int GetFd() const = 0;
    virtual void ReadEvents(const HidHotplugSink& sink) = 0;
};

// The kernel's hidraw hot-plug events (a udev monitor on the subsystem
// "hidraw"). nullptr, logged, when the monitor cannot be set up.
[[nodiscard]] std::unique_ptr<IHidHotplugSource> CreateUdevHotplugSource();

// Turns the events of hidraw nodes into interface names. An arrival carries
// the ids of the node's HID device; a removal no longer can (the device is
// gone from sysfs by then), so the ids of every node seen are remembered and
// the removal is named as its arrival was.
class HidHotplugNames {
public:
    // A node present before the watch began (from an enumeration).
    void Remember(std::string_view node, uint16_t vendorId, uint16_t productId);
    // An "add" event with the HID_ID property of the node's HID device. False
    // when the node or the property is missing or malformed.
    [[nodiscard]] bool OnAdd(std::string_view node, std::string_view hidIdProperty, HidDeviceBroadcast& out);
    // A "remove" event. False for a node whose ids were never learned.
    [[nodiscard]] bool OnRemove(std::string_view node, HidDeviceBroadcast& out);

private:
    std::map<std::string, std::string, std::less<>> names_;
};

} // namespace jt6os
