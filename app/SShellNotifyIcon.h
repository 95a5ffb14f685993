#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/STrayIcon.h"

#include <string>

// The main window's icon in the notification area: id 100, callback message
// 2125 (lParam the mouse message), tooltip "VELKOR JT6", the 16-pixel
// "ICON_LOGO". Its destructor removes it.
class SShellNotifyIcon {
public:
    static constexpr unsigned kIconId = 100;
    static constexpr SOUI::UINT kCallbackMessage = SOUI::WM_TRAY_CALLBACK;
    static constexpr const char* kTooltip = "VELKOR JT6";
    static constexpr const char* kIcon = "ICON_LOGO:16";

    // Fills the record for the window `owner`; the icon comes from the
    // application's resources.
    void Init(SOUI::HWND owner);
    // Shows the icon; false when the desktop has no notification area or the
    // icon is missing (the program then runs without one).
    [[nodiscard]] bool Add();
    void Remove();
    bool IsAdded() const { return icon_.IsAdded(); }

private:
    SOUI::HWND owner_ = 0;
    SOUI::SImagePtr image_;
    SOUI::STrayIcon icon_;
};
