// The hidraw backend: libudev lists the hidraw nodes and the ids of their
// parent HID devices; the nodes are opened directly and their report
// descriptors read with the hidraw ioctls.
#include <cerrno>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <new>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include <libudev.h>

#include "platform/os/HidBackend.h"
#include "platform/os/HidInterfacePath.h"
#include "platform/os/HidReportDescriptor.h"
#include "platform/os/HidrawHandle.h"

namespace jt6os {

namespace {

// Reads and parses the node's report descriptor. Returns 0 or the errno value.
int ReadReportLayout(int fd, HidReportLayout& layout)
{
    // The size is asked for first because HIDIOCGRDESC takes it as input: it copies no more bytes
    // than descriptor.size asks for.
    int size = 0;
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0)
        return errno;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return errno;
    // EBADMSG marks a descriptor that was read but that the parser refused, as opposed to the
    // errno of a failed ioctl.
    return ParseHidReportDescriptor(descriptor.value, descriptor.size, layout) ? 0 : EBADMSG;
}

// Keeps no state between calls: each Enumerate() builds and releases its own udev context. The
// paths it hands to the visitor carry the node name, which Open() takes out again with
// HidNodeOfPath().
class LinuxHidBackend final : public IHidBackend {
public:
    bool Enumerate(const HidInterfaceVisitor& visit, int& error) override
    {
        udev* context = udev_new();
        if (!context) {
            error = ENOMEM;
            return false;
        }
        udev_enumerate* enumerator = udev_enumerate_new(context);
        bool ok = enumerator != nullptr;
        error = ok ? 0 : ENOMEM;
        if (ok) {
            int rc = udev_enumerate_add_match_subsystem(enumerator, "hidraw");
            if (rc >= 0)
                rc = udev_enumerate_scan_devices(enumerator);
            if (rc < 0) {
                // libudev returns failures as negative errno values, so the sign is turned to
                // match the other error codes.
                error = -rc;
                ok = false;
            }
        }
        if (ok)
            ok = VisitDevices(context, enumerator, visit, error);
        // Reached on failure too; the libudev unref functions accept null, so a failed
        // udev_enumerate_new() needs no branch of its own.
        udev_enumerate_unref(enumerator);
        udev_unref(context);
        return ok;
    }

    std::unique_ptr<IHidHandle> Open(std::string_view path, HidAccess access, int& error) override
    {
        const std::string node(HidNodeOfPath(path));
        const int flags = access == HidAccess::Read ? O_RDONLY : access == HidAccess::Write ? O_WRONLY : O_RDWR;
        const int fd = open(node.c_str(), flags | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        HidReportLayout layout;
        const int descriptorError = ReadReportLayout(fd, layout);
        std::optional<HidReportLayout> known;
        // An unreadable descriptor does not fail the open. The handle can still transfer reports,
        // and only GetReportLengths() gives the stored descriptorError.
        if (descriptorError == 0)
            known = layout;
        // Adopt() owns fd from here on and closes it when it fails, so it must not be closed again
        // here.
        return HidrawHandle::Adopt(fd, known, descriptorError, error);
    }

private:
    static bool VisitDevices(udev* context, udev_enumerate* enumerator, const HidInterfaceVisitor& visit, int& error)
    {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerator))
        {
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue; // removed since the scan
            // The node name and the parent device belong to device: neither is released
            // separately, and both must be used before the unref below.
            const char* node = udev_device_get_devnode(device);
            udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
            const char* hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
            HidInterfaceInfo info;
            bool ok = true;
            // Building the path or running the visitor can run out of memory. Catching that here
            // lets the device be released and the caller free its enumerator and context before
            // ENOMEM is reported.
            try {
                if (node && hidId && ParseHidIdProperty(hidId, info.vendorId, info.productId)) {
                    info.path = MakeHidInterfacePath(node, info.vendorId, info.productId);
                    visit(info);
                }
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            udev_device_unref(device);
            if (!ok) {
                error = ENOMEM;
                return false;
            }
        }
        return true;
    }
};

} // namespace

std::unique_ptr<IHidBackend> CreateLinuxHidBackend() { return std::make_unique<LinuxHidBackend>(); }

} // namespace jt6os
