#include "HidDevice/Presence/DevicePresence.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "platform/core/ResourcePack.h"

namespace {

constexpr std::string_view kVendorMarker = "#VID_";
constexpr size_t kVendorOffset = 5;
// In "#VID_1234&PID_ABCD" the '#' is at 0, "1234" at 5 to 8 and "ABCD" at 14 to 17.
constexpr size_t kProductOffset = 14;
constexpr size_t kIdDigits = 4;

bool ParseHexGroup(std::string_view text, uint16_t& value)
{
    if (text.size() != kIdDigits)
        return false;
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    // Parsing stops at the first non-hex character, so "12G4" yields 0x12 without an error; only
    // the end check rejects it.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = static_cast<uint16_t>(parsed);
    return true;
}

} // namespace

bool ParseVidPid(std::string_view name, uint16_t& vendorId, uint16_t& productId)
{
    const size_t marker = name.find(kVendorMarker);
    if (marker == std::string_view::npos)
        return false;
    const std::string_view rest = name.substr(marker);
    if (rest.size() < kProductOffset + kIdDigits)
        return false;
    uint16_t vendor = 0;
    uint16_t product = 0;
    if (!ParseHexGroup(rest.substr(kVendorOffset, kIdDigits), vendor)
        || !ParseHexGroup(rest.substr(kProductOffset, kIdDigits), product))
        return false;
    vendorId = vendor;
    productId = product;
    return true;
}

void OnDeviceChange(CHidDeviceBuilder& builder, uint16_t vendorId, uint16_t productId, SOUI::WPARAM eventCode,
                    const jt6os::HidDeviceBroadcast* data)
{
    CDeviceManager* manager = builder.GetDeviceManager();
    if (!manager || !data || data->deviceType != jt6os::DBT_DEVTYP_DEVICEINTERFACE)
        return;
    const std::string_view name = data->name;
    if (eventCode == SOUI::DBT_DEVICEREMOVECOMPLETE) {
        // A device the link lost on its own is still the one being removed.
        if ((!manager->IsOpen() && !manager->IsLost()) || !SOUI::EqualsNoCase(name, builder.GetCurrentDevicePath()))
            return;
        manager->Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(kReopenDelayMs));
        // Nothing to tell the user: a device that does not open is tried again
        // on its next arrival.
        if (builder.FindDevices(vendorId, productId) > 0)
            (void)builder.OpenFirstDevice();
    } else if (eventCode == SOUI::DBT_DEVICEARRIVAL) {
        if (manager->IsOpen())
            return;
        uint16_t arrivedVendor = 0;
        uint16_t arrivedProduct = 0;
        if (ParseVidPid(name, arrivedVendor, arrivedProduct) && arrivedVendor == vendorId
            && arrivedProduct == productId)
            (void)builder.OpenDevicePath(name); // as above
    }
}
