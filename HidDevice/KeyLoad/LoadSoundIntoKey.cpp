#include "HidDevice/KeyLoad/LoadSoundIntoKey.h"

#include <algorithm>
#include <limits>

#include "HidDevice/DeviceManager/ICommDeviceMgmt.h"
#include "HidDevice/KeyLoad/SendWindow.h"
#include "HidDevice/LogError.h"

uint16_t KeyNumberOfCommand(int commandId)
{
    switch (commandId) {
    case kCmdLoadIntoKeyA: return 1;
    case kCmdLoadIntoKeyB: return 2;
    case kCmdLoadIntoKeyC: return 3;
    default: return 0;
    }
}

void LoadSoundIntoKey(const KeyLoadServices& services, int soundId, uint16_t keyNumber)
{
    const std::span<const uint8_t> clip = services.findClip ? services.findClip(soundId) : std::span<const uint8_t>();
    if (clip.empty()) {
        if (services.showError)
            services.showError(services.mainWnd, "未找到声音资源", "错误");
        else
            LogError("No sound resource found for %d", soundId);
        return;
    }
    if (!services.manager || !services.manager->IsOpen()) {
        if (services.deviceInaccessible && services.deviceInaccessible()) {
            if (services.showError)
                services.showError(services.mainWnd, kDeviceInaccessibleText, "错误");
            else
                LogError("The device is present but may not be opened");
        }
        return;
    }
    // The key limit applies later; an int holds far more than it.
    const int byteCount = static_cast<int>(std::min<size_t>(clip.size(), std::numeric_limits<int>::max()));
    SendWindow window(clip.data(), byteCount, keyNumber, services);
    // Owned by the main window, where the command came from: it is disabled
    // while the transfer runs (with no main window, the active window owns it).
    window.DoModal(services.mainWnd);
}
