#pragma once

#include "platform/ui/SHostDialog.h"

#include <cstdint>

namespace SOUI {
class SHotKeyCtrl;
}

// The modal hotkey input dialog from "LAYOUT:XML_HOTKEYDLG". It starts with
// a hotkey code (modifier flags in the high 16 bits, virtual key in the low
// 16; 0 for none); "btnOK" ends it with IDOK and the code of the hotkey
// control, "btnCancel", "btn_close" and Escape (without a modifier) with
// IDCANCEL and the code unchanged. OK refuses a combination that would take
// a typing key from every program (TakesTypingKey) and explains why in
// "txt_hotkey_hint"; 0 (no hotkey) comes back like any other code.
class SInputHotKeyDlg : public SOUI::SHostDialog {
public:
    static constexpr const char* kLayout = "LAYOUT:XML_HOTKEYDLG";

    explicit SInputHotKeyDlg(std::uint32_t hotkey);

    // The explanation shown when OK is refused (translated when shown).
    static constexpr const char* kTypingKeyHint = "请加上 Ctrl 或 Alt：此键用于打字";

    // Whether the key `vk` with the MOD_ flags `modifiers`, as a global
    // hotkey, would take a typing key from every program: a letter, digit,
    // punctuation key, Space, Return, Tab, Backspace or Escape without Ctrl,
    // Alt or the logo key. Function, keypad and media keys may stand alone.
    static bool TakesTypingKey(unsigned vk, unsigned modifiers);

    std::uint32_t GetHotKey() const { return hotkey_; }
    // A title for "txt_title"; without one the layout's text stays.
    void SetTitle(std::string_view title) { title_ = title; }

protected:
    void OnInitDialog() override;
    bool HandleEvent(SOUI::EventArgs& evt) override;

private:
    std::string title_;
    std::uint32_t hotkey_;
    SOUI::SWindow* titleText_ = nullptr;
    SOUI::SHotKeyCtrl* hotkeyInput_ = nullptr;
    SOUI::SWindow* hint_ = nullptr;
};
