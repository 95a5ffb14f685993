// The names of HID interfaces and the kernel's HID_ID property: an id
// property that parses gives back its ids through an interface name and the
// hot-plug bookkeeping.
#include "platform/os/HidHotplug.h"
#include "platform/os/HidInterfacePath.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string node = in.ConsumeRandomLengthString(64);
    const std::string property = in.ConsumeRemainingBytesAsString();

    (void)jt6os::HidNodeOfPath(property);
    uint16_t vendor = 0;
    uint16_t product = 0;
    const bool parsed = jt6os::ParseHidIdProperty(property, vendor, product);

    const std::string name = jt6os::MakeHidInterfacePath(node, vendor, product);
    if (node.find('#') == std::string::npos && jt6os::HidNodeOfPath(name) != node)
        std::abort();

    jt6os::HidHotplugNames names;
    jt6os::HidDeviceBroadcast added;
    jt6os::HidDeviceBroadcast removed;
    const bool addedOk = names.OnAdd(node, property, added);
    if (addedOk && !parsed)
        std::abort();
    if (addedOk && (added.name != name || !names.OnRemove(node, removed) || removed.name != name))
        std::abort();
    return 0;
}
