// data.dat: any file gives a pair of ids, and the same file the same pair.
#include "QuietLog.h"
#include "TempFile.h"
#include "app/DeviceKey.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DeviceKeyPath(jt6fuzz::ScratchFolder());
    jt6fuzz::WriteScratchFile(path, data, size);
    const DeviceKey first = ReadDeviceKey(path);
    const DeviceKey second = ReadDeviceKey(path);
    if (first.vendorId != second.vendorId || first.productId != second.productId)
        std::abort();
    return 0;
}
