// Names of hot-plug events: arrivals carry the ids of the HID device, a
// removal is named like the arrival (or the enumeration) of its node.
#include <gtest/gtest.h>

#include "platform/os/HidHotplug.h"

TEST(HidHotplugNames, RemovalIsNamedLikeTheArrivalOfItsNode)
{
    jt6os::HidHotplugNames names;
    jt6os::HidDeviceBroadcast data;

    ASSERT_TRUE(names.OnAdd("/dev/hidraw4", "0003:000034B7:00000A06", data));
    EXPECT_EQ(data.deviceType, jt6os::DBT_DEVTYP_DEVICEINTERFACE);
    EXPECT_EQ(data.name, "/dev/hidraw4#VID_34B7&PID_0A06");

    names.Remember("/dev/hidraw1", 0x046D, 0xC52B);
    ASSERT_TRUE(names.OnRemove("/dev/hidraw1", data));
    EXPECT_EQ(data.name, "/dev/hidraw1#VID_046D&PID_C52B");
    ASSERT_TRUE(names.OnRemove("/dev/hidraw4", data));
    EXPECT_EQ(data.name, "/dev/hidraw4#VID_34B7&PID_0A06");

    // A node number the kernel hands out again names the new device.
    ASSERT_TRUE(names.OnAdd("/dev/hidraw4", "0005:00001234:00005678", data));
    ASSERT_TRUE(names.OnRemove("/dev/hidraw4", data));
    EXPECT_EQ(data.name, "/dev/hidraw4#VID_1234&PID_5678");
}

TEST(HidHotplugNames, EventsWithoutIdsAreDropped)
{
    jt6os::HidHotplugNames names;
    jt6os::HidDeviceBroadcast data;
    EXPECT_FALSE(names.OnAdd("/dev/hidraw2", "garbage", data));
    EXPECT_FALSE(names.OnAdd("", "0003:000034B7:00000A06", data));
    EXPECT_FALSE(names.OnRemove("/dev/hidraw2", data)) << "never learned";
    ASSERT_TRUE(names.OnAdd("/dev/hidraw2", "0003:000034B7:00000A06", data));
    ASSERT_TRUE(names.OnRemove("/dev/hidraw2", data));
    EXPECT_FALSE(names.OnRemove("/dev/hidraw2", data)) << "a node is removed once";
}

TEST(UdevHotplugSource, OpensAMonitorWhoseSocketDoesNotBlock)
{
    auto source = jt6os::CreateUdevHotplugSource();
    ASSERT_NE(source, nullptr);
    EXPECT_GE(source->GetFd(), 0);
    // Returns at once when nothing is queued.
    source->ReadEvents([](SOUI::WPARAM, const jt6os::HidDeviceBroadcast&) {});
}
