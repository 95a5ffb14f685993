/*
 * Turns key presses into a stored key and modifier pair and paints that pair as text. OnKeyDown
 * decides which keys count and hands them to SetHotKey, which masks the values and invalidates, so
 * the next OnPaint shows the new text.
 */
#include "platform/ui/SHotKeyCtrl.h"

#include "platform/ui/SAccelerator.h"
#include "platform/ui/SApplication.h"

namespace SOUI {

namespace {

bool IsModifierKey(UINT vk)
{
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN: return true;
    default: return false;
    }
}

} // namespace

SHotKeyCtrl::SHotKeyCtrl()
{
    SetFocusable(true);
    SetTextMode(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void SHotKeyCtrl::SetHotKey(UINT vk, UINT modifiers)
{
    // Bits outside these masks are dropped, so a MOD_WIN flag is not kept.
    vk_ = vk & 0xFFFFu;
    modifiers_ = modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT);
    Invalidate();
}

void SHotKeyCtrl::GetHotKey(UINT& vk, UINT& modifiers) const
{
    vk = vk_;
    modifiers = modifiers_;
}

std::string SHotKeyCtrl::GetHotKeyText() const { return vk_ == 0 ? std::string() : TranslateAccelKey(vk_, modifiers_); }

void SHotKeyCtrl::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    const std::string text = GetHotKeyText();
    if (!text.empty())
        DrawText(rt, text, GetTextRect(), GetTextMode());
}

bool SHotKeyCtrl::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    SApplication* app = SApplication::Instance();
    const UINT modifiers = app ? app->CurrentKeyModifiers() & (MOD_ALT | MOD_CONTROL | MOD_SHIFT) : 0;
    // Masking out Shift lets Tab and Shift+Tab both go to the base class, while Ctrl+Tab is
    // recorded.
    if ((vk == VK_TAB && (modifiers & ~UINT(MOD_SHIFT)) == 0) || (vk == VK_ESCAPE && modifiers == 0))
        return SWindow::OnKeyDown(vk, repeat, flags);
    // Reported as used with nothing stored, so pressing Ctrl on the way to Ctrl+F5 leaves the old
    // hotkey until F5 arrives.
    if (IsModifierKey(vk))
        return true;
    if (vk == VK_BACK && modifiers == 0)
        SetHotKey(0, 0);
    else
        SetHotKey(vk, modifiers);
    return true;
}

} // namespace SOUI
