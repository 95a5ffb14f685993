// Device presence: reading ids from interface names, and keeping the stack
// connected as the simulated devices come and go.
#include <gtest/gtest.h>

#include <cctype>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Presence/DevicePresence.h"
#include "LogCapture.h"
#include "tools/jt6sim/SimBackend.h"

TEST(ParseVidPid, ReadsTwoGroupsOfFourHexDigitsAfterTheFirstMarker)
{
    struct Case {
        const char* name;
        bool ok;
        uint16_t vendor, product;
    };
    const Case cases[] = {
        {"/dev/hidraw3#VID_34B7&PID_0A06", true, 0x34B7, 0x0A06},
        {"#VID_34b7&PID_0a06", true, 0x34B7, 0x0A06},      // hex digits of either case
        {"#VID_34B7-xyz-0A06#tail", true, 0x34B7, 0x0A06}, // the five characters between are not examined
        {"/dev/hidraw3#vid_34b7&pid_0a06", false, 0, 0},   // the marker is case-sensitive
        {"/dev/hidraw3", false, 0, 0},
        {"#VID_34B&PID_0A06", false, 0, 0}, // three digits: the group ends in '&'
        {"#VID_34B7&PID_0A0", false, 0, 0}, // name ends inside the product id
        {"#VID_0x34&PID_0A06", false, 0, 0},
        {"#VID_+34B&PID_0A06", false, 0, 0},
        {"#VID_ 34B&PID_0A06", false, 0, 0},
        {"#VID_34B7&PID_0A0G", false, 0, 0},
        {"#VID_zzzz&PID_0000#VID_34B7&PID_0A06", false, 0, 0}, // only the first marker counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t vendor = 0xFFFF;
        uint16_t product = 0xFFFF;
        ASSERT_EQ(ParseVidPid(c.name, vendor, product), c.ok);
        if (c.ok) {
            EXPECT_EQ(vendor, c.vendor);
            EXPECT_EQ(product, c.product);
        } else {
            EXPECT_EQ(vendor, 0xFFFF) << "results untouched on failure";
        }
    }
}

namespace {

constexpr uint16_t kVid = 0x34B7;
constexpr uint16_t kPid = 0x0A06;

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so a char goes through unsigned
    // char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Two JT6s and a device of the same vendor with another product id; the
// first JT6 is open unless a case unplugs it first.
struct PresenceTest : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(builder.Init(&controller));
        ASSERT_GT(builder.FindDevices(kVid, kPid), 0);
        ASSERT_TRUE(builder.OpenFirstDevice());
    }

    // Plays the part of a system device notification. Plugging or unplugging a simulated device
    // does not tell the builder anything by itself, so tests change the device first and then call
    // this.
    void Notify(SOUI::WPARAM code, std::string name, uint32_t deviceType = jt6os::DBT_DEVTYP_DEVICEINTERFACE)
    {
        // The broadcast lives only for this call. Tests read the outcome as soon as Notify
        // returns.
        const jt6os::HidDeviceBroadcast data{deviceType, std::move(name)};
        OnDeviceChange(builder, kVid, kPid, code, &data);
    }
    // The path of the open device, or "" when none is open.
    std::string OpenPath()
    {
        // Asking the manager first keeps a path from counting when the connection is closed.
        return builder.GetDeviceManager()->IsOpen() ? std::string(builder.GetCurrentDevicePath()) : "";
    }

    LogCapture log;
    jt6sim::SimBackend backend;
    // The order of these calls is the order in which a search finds the devices, so this one is
    // opened first.
    std::shared_ptr<jt6sim::SimDevice> first = backend.AddDevice();
    std::shared_ptr<jt6sim::SimDevice> second = backend.AddDevice();
    // Its vendor id matches, so only the product id can rule it out.
    std::shared_ptr<jt6sim::SimDevice> other = backend.AddDevice({kVid, 0x0A07});
    CParameterController controller;
    CHidDeviceBuilder builder{backend};
};

} // namespace

TEST_F(PresenceTest, NotificationsTable)
{
    enum Before { FirstOpen, NoneOpen };
    struct Case {
        const char* what;
        Before before;
        bool unplugFirst, unplugSecond;
        SOUI::WPARAM code;
        std::string name;
        uint32_t deviceType;
        std::string expectedOpen;
    };
    const uint32_t kIface = jt6os::DBT_DEVTYP_DEVICEINTERFACE;
    const Case cases[] = {
        {"removal of the open device takes the second one", FirstOpen, true, false, SOUI::DBT_DEVICEREMOVECOMPLETE,
         first->Path(), kIface, second->Path()},
        {"removal named in other letter case", FirstOpen, true, false, SOUI::DBT_DEVICEREMOVECOMPLETE,
         Lower(first->Path()), kIface, second->Path()},
        {"removal with no other device leaves it closed", FirstOpen, true, true, SOUI::DBT_DEVICEREMOVECOMPLETE,
         first->Path(), kIface, ""},
        {"removal of another device", FirstOpen, false, false, SOUI::DBT_DEVICEREMOVECOMPLETE, other->Path(), kIface,
         first->Path()},
        {"second device with the same ids arrives while connected", FirstOpen, false, false, SOUI::DBT_DEVICEARRIVAL,
         second->Path(), kIface, first->Path()},
        {"matching arrival while not connected", NoneOpen, false, false, SOUI::DBT_DEVICEARRIVAL, second->Path(),
         kIface, second->Path()},
        {"arrival with another product id", NoneOpen, false, false, SOUI::DBT_DEVICEARRIVAL, other->Path(), kIface, ""},
        {"arrival with a lower-case marker", NoneOpen, false, false, SOUI::DBT_DEVICEARRIVAL, Lower(second->Path()),
         kIface, ""},
        {"arrival that is no interface notification", NoneOpen, false, false, SOUI::DBT_DEVICEARRIVAL, second->Path(),
         3, ""},
        {"other event code", FirstOpen, false, false, 0x0007, first->Path(), kIface, first->Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        builder.GetDeviceManager()->Close();
        first->Plug();
        second->Plug();
        ASSERT_GT(builder.FindDevices(kVid, kPid), 0);
        if (c.before == FirstOpen) {
            ASSERT_TRUE(builder.OpenFirstDevice());
        }
        if (c.unplugFirst)
            first->Unplug();
        if (c.unplugSecond)
            second->Unplug();

        Notify(c.code, c.name, c.deviceType);
        EXPECT_EQ(OpenPath(), c.expectedOpen);
    }
}

TEST_F(PresenceTest, UnpluggedDeviceConnectsAgainWhenPluggedIn)
{
    second->Unplug();
    first->Unplug();
    Notify(SOUI::DBT_DEVICEREMOVECOMPLETE, first->Path());
    ASSERT_EQ(OpenPath(), "");
    EXPECT_EQ(first->OpenHandleCount(), 0);

    first->Plug();
    Notify(SOUI::DBT_DEVICEARRIVAL, first->Path());
    EXPECT_EQ(OpenPath(), first->Path());
    EXPECT_TRUE(controller.IsAttached());
}
