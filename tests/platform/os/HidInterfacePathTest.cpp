/*
 * Checks the path format that joins a hidraw node with its vendor and product ids, the parser for
 * the kernel's id property, and the Linux backend that uses such paths. The backend test runs
 * against whatever devices the machine has, so it checks consistency and not particular hardware.
 */
#include <gtest/gtest.h>

#include "platform/os/HidBackend.h"
#include "platform/os/HidInterfacePath.h"

using namespace jt6os;

TEST(HidInterfacePath, NamesCarryTheIdsAndTheNodeComesBack)
{
    const std::string path = MakeHidInterfacePath("/dev/hidraw3", 0x34B7, 0x0A06);
    EXPECT_EQ(path, "/dev/hidraw3#VID_34B7&PID_0A06");
    EXPECT_EQ(HidNodeOfPath(path), "/dev/hidraw3");
    // A bare node without the id suffix comes back unchanged.
    EXPECT_EQ(HidNodeOfPath("/dev/hidraw0"), "/dev/hidraw0");
}

TEST(HidInterfacePath, ParsesTheKernelHidIdProperty)
{
    struct Case {
        const char* property;
        bool ok;
        uint16_t vendor, product;
    };
    const Case cases[] = {
        {"0003:000034B7:00000A06", true, 0x34B7, 0x0A06},
        {"0005:0000046d:0000b01a", true, 0x046D, 0xB01A},
        {"0003:00010000:00000A06", false, 0, 0}, // vendor wider than 16 bits
        {"0003:000034B7", false, 0, 0},
        {"0003:000034B7:", false, 0, 0},
        {"0003:0000X4B7:00000A06", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        uint16_t vendor = 0, product = 0;
        EXPECT_EQ(ParseHidIdProperty(c.property, vendor, product), c.ok);
        // The ids are compared only after a successful parse; what a refused property leaves in
        // them is not pinned down.
        if (c.ok) {
            EXPECT_EQ(vendor, c.vendor);
            EXPECT_EQ(product, c.product);
        }
    }
}

TEST(HidLinuxBackend, EnumeratesThisMachineAndRefusesMissingNodes)
{
    auto backend = CreateLinuxHidBackend();
    int error = 0;
    std::vector<HidInterfaceInfo> found;
    ASSERT_TRUE(backend->Enumerate([&](const HidInterfaceInfo& info) { found.push_back(info); }, error));
    // Splitting each path and building it again must give the same string. With no HID devices the
    // loop has nothing to check, and the test still passes.
    for (const HidInterfaceInfo& info : found)
        EXPECT_EQ(info.path, MakeHidInterfacePath(HidNodeOfPath(info.path), info.vendorId, info.productId));
    EXPECT_EQ(backend->Open("/dev/hidraw-none#VID_34B7&PID_0A06", HidAccess::ReadWrite, error), nullptr);
    EXPECT_EQ(error, ENOENT);
}
