#include "app/DeviceKey.h"

#include "HidDevice/DeviceStack.h"
#include "platform/os/ProfileFile.h"

namespace {
constexpr std::string_view kSection = "Config";
}

std::string DeviceKeyPath(std::string_view programFolder)
{
    std::string path(programFolder);
    path += '/';
    path += kDeviceKeyFileName;
    return path;
}

DeviceKey ReadDeviceKey(const std::string& path)
{
    DeviceKey key;
    key.productId =
        static_cast<std::uint32_t>(jt6os::GetPrivateProfileInt(kSection, "pid", kJt6DefaultProductId, path));
    key.vendorId = static_cast<std::uint32_t>(jt6os::GetPrivateProfileInt(kSection, "vid", kJt6DefaultVendorId, path));
    return key;
}
