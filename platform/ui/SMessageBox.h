#pragma once

#include "platform/ui/SHostDialog.h"

#include <string>
#include <string_view>

namespace SOUI {

// Message-box types (the low four bits of the type) and the icon flags.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

// A message box drawn from a template layout. The template's "SOUI"
// element holds a "buttonText" element (attributes ok, cancel, abort,
// retry, yes, no, ignore) and the controls "msgtitle" (the caption),
// "msgtext" (the text), "msgicon" (shown only for a type with an icon
// flag), and a tab control "btnSwitch" whose pages 1, 2 and 3 hold the
// buttons "button1st".."button3rd" for types with that many buttons; the
// type's first button goes to button1st. Texts are translated in the
// template's "trCtx". A control with id 2 (the caption's close button)
// ends the box with IDCANCEL; a button ends it with its own id. The first
// button has the focus, so Return presses it; Escape ends with IDCANCEL.
class SMessageBoxImpl : public SHostDialog {
public:
    explicit SMessageBoxImpl(std::string_view templateLayout);

    // Runs the box modally and returns the id of the button pressed (IDOK,
    // IDCANCEL, IDYES ...), or -1 (logged) when the template is missing.
    int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

protected:
    void OnInitDialog() override;
    bool HandleEvent(EventArgs& evt) override;

private:
    std::string text_;
    std::string caption_;
    UINT type_ = MB_OK;
};

// A message box with the application's template.
int SMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

} // namespace SOUI
