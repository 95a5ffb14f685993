// Hot-plug of hidraw nodes from a udev monitor. The monitor's socket is
// non-blocking; ReadEvents takes every event queued on it.
#include <cstring>
#include <libudev.h>

#include "platform/os/HidBackend.h"
#include "platform/os/HidHotplug.h"
#include "platform/os/HidInterfacePath.h"
#include "platform/os/OsLog.h"

namespace jt6os {

namespace {

// Owns the udev context and the monitor from construction on. The names_ map lives as long as the
// source, because a removal can only be named from what RememberPresent or an earlier add event
// stored.
class UdevHotplugSource final : public IHidHotplugSource {
public:
    UdevHotplugSource(udev* context, udev_monitor* monitor) : context_(context), monitor_(monitor) {}
    ~UdevHotplugSource() override
    {
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }

    // Learns the ids of the nodes present now, so their removal is named.
    void RememberPresent()
    {
        int error = 0;
        const bool complete = CreateLinuxHidBackend()->Enumerate(
            [this](const HidInterfaceInfo& info) {
                // The map is keyed by the bare node, which is what udev gives for a removal, so
                // "/dev/hidraw3#VID_34B7&PID_0A06" is remembered under "/dev/hidraw3".
                names_.Remember(HidNodeOfPath(info.path), info.vendorId, info.productId);
            },
            error);
        // A partial enumeration is not fatal: the nodes visited so far stay remembered, and
        // removal of one that was missed goes unreported.
        if (!complete)
            JT6_OS_ERROR("hidraw enumeration for hot-plug stopped: %s", std::strerror(error));
    }

    int GetFd() const override { return udev_monitor_get_fd(monitor_); }

    void ReadEvents(const HidHotplugSink& sink) override
    {
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            HidDeviceBroadcast data;
            // Stays 0 when the event yields no notification: another action, an add without usable
            // ids, or a removal of an unknown node.
            SOUI::WPARAM code = 0;
            const char* action = udev_device_get_action(device);
            const char* node = udev_device_get_devnode(device);
            if (action && node && std::strcmp(action, "add") == 0) {
                // HID_ID is a property of the hid parent, not of the hidraw node. The child device
                // owns the parent reference, so hid gets no unref of its own.
                udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
                const char* hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
                if (hidId && names_.OnAdd(node, hidId, data))
                    code = SOUI::DBT_DEVICEARRIVAL;
            } else if (action && node && std::strcmp(action, "remove") == 0) {
                if (names_.OnRemove(node, data))
                    code = SOUI::DBT_DEVICEREMOVECOMPLETE;
            }
            // The action, node and hidId strings belong to the device, so it is released after
            // their last use; data holds its own copy of the name.
            udev_device_unref(device);
            if (code != 0)
                sink(code, data);
        }
    }

private:
    udev* context_;
    udev_monitor* monitor_;
    HidHotplugNames names_;
};

} // namespace

std::unique_ptr<IHidHotplugSource> CreateUdevHotplugSource()
{
    udev* context = udev_new();
    if (!context) {
        JT6_OS_ERROR("udev_new failed");
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
        JT6_OS_ERROR("cannot create a udev monitor");
        udev_unref(context);
        return nullptr;
    }
    int rc = udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
    if (rc >= 0)
        rc = udev_monitor_enable_receiving(monitor);
    if (rc < 0) {
        // libudev returns errors as negative errno values, hence the sign change for strerror.
        JT6_OS_ERROR("cannot watch hidraw events: %s", std::strerror(-rc));
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    auto source = std::make_unique<UdevHotplugSource>(context, monitor);
    // Enumeration runs after receiving is enabled. A node that appears in between may be seen
    // twice, which only overwrites its entry; in the reverse order it could be missed altogether.
    source->RememberPresent();
    return source;
}

} // namespace jt6os
