// The HID report-descriptor parser: any bytes give a layout whose lengths
// are within what a report can be, or a refusal.
#include "platform/os/HidReportDescriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    jt6os::HidReportLayout layout;
    if (!jt6os::ParseHidReportDescriptor(data, size, layout))
        return 0;
    for (int length : {layout.inputLength, layout.outputLength, layout.featureLength})
        if (length < 0)
            std::abort();
    return 0;
}
