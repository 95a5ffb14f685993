#include "app/SShellNotifyIcon.h"

#include "platform/ui/SApplication.h"

void SShellNotifyIcon::Init(SOUI::HWND owner)
{
    owner_ = owner;
    if (SOUI::SApplication* app = SOUI::SApplication::Instance())
        image_ = app->Resources().LoadIcon(kIcon);
}

bool SShellNotifyIcon::Add() { return image_ && icon_.Add(owner_, kIconId, kCallbackMessage, *image_, kTooltip); }

void SShellNotifyIcon::Remove() { icon_.Remove(); }
