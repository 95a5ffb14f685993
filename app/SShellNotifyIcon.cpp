/*
 * Puts the program's icon in the tray in two steps: Init stores the owner and looks up the image,
 * then Add registers both, or logs and returns false without an image.
 */
#include "app/SShellNotifyIcon.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/UiLog.h"

#include <string>

void SShellNotifyIcon::Init(SOUI::HWND owner)
{
    owner_ = owner;
    if (SOUI::SApplication* app = SOUI::SApplication::Instance())
        image_ = app->Resources().LoadIcon(kIcon);
}

bool SShellNotifyIcon::Add()
{
    if (!image_) {
        SOUI_LOG_ERROR(std::string("the tray icon image ") + kIcon + " is missing; running without a tray icon");
        return false;
    }
    return icon_.Add(owner_, kIconId, kCallbackMessage, *image_, kTooltip);
}

void SShellNotifyIcon::Remove() { icon_.Remove(); }
