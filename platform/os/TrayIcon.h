#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SImage.h"

#include <memory>
#include <string_view>

// An icon in the desktop's notification area: a StatusNotifierItem on the
// session bus when a StatusNotifierWatcher runs there, otherwise an icon in an
// XEmbed system tray. Mouse actions on it reach the owner window as its
// callback message, posted with wParam = the icon id and lParam = the mouse
// message:
//
//   click / "Activate"                 WM_LBUTTONDOWN
//   context-menu request               WM_RBUTTONDOWN
//   middle click / "SecondaryActivate" WM_MBUTTONDOWN
//   double click                       WM_LBUTTONDBLCLK
//
// The notification area is looked for once per process, when the first icon
// is added. UI thread only; needs the toolkit's application object.

namespace jt6os {

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon(); // removes the icon
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop has a notification area for this process.
    static bool HostAvailable();

    // Shows the icon. False, showing nothing, when there is no notification
    // area, no application object, or the icon image is empty. Adding an icon
    // that is shown already replaces its image, tooltip and target.
    [[nodiscard]] bool Add(SOUI::HWND owner, unsigned id, SOUI::UINT callbackMessage, const SOUI::SImage& icon,
                           std::string_view tooltip);
    // Removes the icon from the notification area; does nothing when it is not shown.
    void Remove();
    bool IsAdded() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace jt6os
