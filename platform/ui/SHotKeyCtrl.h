#pragma once

#include "platform/ui/SWindow.h"

namespace SOUI {

// A hotkey input field ("hotkey"): while focused, a key pressed with any of
// Ctrl, Shift and Alt becomes its hotkey, shown as accelerator text
// ("Ctrl+Shift+F5"). Modifier keys alone change nothing; Backspace without
// modifiers clears the hotkey; Tab and Shift+Tab (focus moves) and Escape
// without modifiers are left to the window (Escape with a modifier is
// recorded). "skin" is the
// field's background.
class SHotKeyCtrl : public SWindow {
    SOUI_CLASS_NAME(SHotKeyCtrl, SWindow, "hotkey");

public:
    SHotKeyCtrl();

    // Virtual key and modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4).
    void SetHotKey(UINT vk, UINT modifiers);
    void GetHotKey(UINT& vk, UINT& modifiers) const;
    UINT GetVKey() const { return vk_; }
    UINT GetModifiers() const { return modifiers_; }
    // The text the field shows.
    std::string GetHotKeyText() const;

protected:
    void OnPaint(IRenderTarget& rt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

private:
    UINT vk_ = 0;
    UINT modifiers_ = 0;
};

} // namespace SOUI
