#include "app/DeviceKey.h"

#include "HidDevice/DeviceStack.h"
#include "platform/os/ProfileFile.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr std::string_view kSection = "Config";
}

std::string DeviceKeyPath(std::string_view folder)
{
    std::string path(folder);
    path += '/';
    path += kDeviceKeyFileName;
    return path;
}

std::string FindDeviceKeyFile(std::string_view programFolder, std::string_view configFolder)
{
    std::string local = DeviceKeyPath(programFolder);
    std::error_code error;
    if (std::filesystem::exists(local, error))
        return local;
    return DeviceKeyPath(configFolder);
}

DeviceKey ReadDeviceKey(const std::string& path)
{
    DeviceKey key;
    key.productId =
        static_cast<std::uint32_t>(jt6os::GetPrivateProfileInt(kSection, "pid", kJt6DefaultProductId, path));
    key.vendorId = static_cast<std::uint32_t>(jt6os::GetPrivateProfileInt(kSection, "vid", kJt6DefaultVendorId, path));
    return key;
}
