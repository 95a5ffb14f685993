/*
 * Finds data.dat and reads the two device ids from it. FindDeviceKeyFile picks the path;
 * ReadDeviceKey loads that file once and has ReadId look up each key by itself, so a bad value
 * under one key leaves the other untouched.
 */
#include "app/DeviceKey.h"

#include "HidDevice/DeviceStack.h"
#include "platform/core/Log.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/ProfileStorage.h"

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
    // The error_code form does not throw: a check that fails counts as no file and leads to the
    // configuration folder.
    if (std::filesystem::exists(local, error))
        return local;
    return DeviceKeyPath(configFolder);
}

namespace {

// A key's value by the rules of GetPrivateProfileIntW, from a loaded document.
std::uint32_t ReadId(const jt6os::ProfileDocument& doc, std::string_view key, std::uint32_t defaultValue)
{
    const auto value = doc.Value(kSection, key);
    if (!value)
        return defaultValue;
    const std::string_view text = jt6os::StripProfileQuotes(*value);
    if (text.empty())
        return defaultValue;
    // Text that does not parse gives 0, not the default: "pid=abc" reads as 0, while an empty
    // value has already returned the default above.
    return static_cast<std::uint32_t>(jt6os::ParseProfileInt(text).value_or(0));
}

} // namespace

// The result is filled by position, product id before vendor id, as DeviceKey declares them. Both
// have the same type, so swapping the fields there would swap the ids without a compiler error.
DeviceKey ReadDeviceKey(const std::string& path)
{
    const jt6os::ProfileLoad load = jt6os::LoadProfile(path);
    if (load.status == jt6os::ProfileLoadStatus::Unreadable)
        ::SOUI::WriteLog(::SOUI::LOG_LEVEL_ERROR, "app", JT6_LOG_SITE,
                         "data.dat: " + load.error + "; the built-in device ids are used");
    // Not Loaded: an empty document, every key missing.
    return {ReadId(load.document, "pid", kJt6DefaultProductId), ReadId(load.document, "vid", kJt6DefaultVendorId)};
}
