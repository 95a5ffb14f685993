#pragma once

#include "platform/ui/SHostDialog.h"

#include <cstdint>

namespace SOUI {
class SHotKeyCtrl;
}

// The modal hotkey input dialog from "LAYOUT:XML_HOTKEYDLG". It starts with
// a hotkey code (modifier flags in the high 16 bits, virtual key in the low
// 16; 0 for none); "btnOK" ends it with IDOK and the code of the hotkey
// control, "btnCancel" and "btn_close" with IDCANCEL and the code unchanged.
// The code is not checked here: 0 comes back like any other.
class SInputHotKeyDlg : public SOUI::SHostDialog {
public:
    static constexpr const char* kLayout = "LAYOUT:XML_HOTKEYDLG";

    explicit SInputHotKeyDlg(std::uint32_t hotkey);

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
};
