/*
 * Stores the tooltip, caption and colour for the unchecked and checked states and pushes the
 * matching set to the window. Index 0 is unchecked and 1 is checked throughout. Texts are kept
 * both raw and translated, so a language change can start again from the raw form. SetAttribute
 * updates the stored values and, where the flag is on, the window; ApplyState does the same push
 * when the check state changes.
 */
#include "controls/TwoFaceTexts.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SSkinObjBase.h"
#include "platform/ui/SWindow.h"

#include <charconv>

namespace SOUI {

namespace {

// from_chars does not accept a "0x" prefix, so it is removed here and the base switched: "0x1F"
// gives 31. The whole string must be used up, so "12a" is refused.
bool ParseInteger(std::string_view s, int& out)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

// 0 for names "<stem>1", 1 for "<stem>2", -1 otherwise.
int FaceOf(std::string_view name, std::string_view stem)
{
    // The name must be exactly one character longer than the stem, which keeps "text12" from
    // matching "text".
    if (name.size() != stem.size() + 1 || !EqualsNoCase(name.substr(0, stem.size()), stem))
        return -1;
    return name.back() == '1' ? 0 : (name.back() == '2' ? 1 : -1);
}

} // namespace

int EightStateIndex(unsigned state)
{
    int index = 0;
    if (state & WndState_Disable)
        index = 3;
    else if (state & WndState_PushDown)
        index = 2;
    else if (state & WndState_Hover)
        index = 1;
    // Checked and hovered gives 1 + 4 = 5.
    return (state & WndState_Check) ? index + 4 : index;
}

void TwoFaceTexts::Translate(SWindow& wnd, Text& text) const
{
    SApplication* app = SApplication::Instance();
    SHostWnd* host = wnd.GetHostWnd();
    // Without an application the raw text is shown as it is.
    text.shown = app ? app->Translate(host ? host->GetTranslationContext() : std::string(), text.raw) : text.raw;
}

bool TwoFaceTexts::SetAttribute(SWindow& wnd, std::string_view name, std::string_view value)
{
    const int face = wnd.IsChecked() ? 1 : 0;
    if (EqualsNoCase(name, "autoCheck"))
        return ParseInteger(value, autoCheck_);
    bool* flag = EqualsNoCase(name, "multitip")     ? &multiTip_
                 : EqualsNoCase(name, "multitext")  ? &multiText_
                 : EqualsNoCase(name, "multicolor") ? &multiColor_
                                                    : nullptr;
    if (flag) {
        *flag = value != "0";
        // Switching a flag off leaves the window showing what it had.
        if (*flag) {
            if (flag == &multiTip_)
                wnd.SetToolTipText(tip_[face].shown);
            else if (flag == &multiText_)
                wnd.SetWindowText(text_[face].shown);
            else
                wnd.SetTextColor(color_[face]);
        }
        return true;
    }
    SApplication* app = SApplication::Instance();
    if (int i = FaceOf(name, "tip"); i >= 0) {
        tip_[i].raw = app ? app->UiDef().ResolveString(value) : std::string(value);
        Translate(wnd, tip_[i]);
        if (multiTip_ && i == face)
            wnd.SetToolTipText(tip_[i].shown);
        return true;
    }
    if (int i = FaceOf(name, "text"); i >= 0) {
        text_[i].raw = app ? app->UiDef().ResolveString(value) : std::string(value);
        Translate(wnd, text_[i]);
        if (multiText_ && i == face)
            wnd.SetWindowText(text_[i].shown);
        return true;
    }
    if (int i = FaceOf(name, "colortext"); i >= 0) {
        SColor c;
        // A colour that does not parse returns before the stored one is changed.
        if (!(app ? app->UiDef().ResolveColor(value, c) : ParseColor(value, c)))
            return false;
        color_[i] = c;
        if (multiColor_ && i == face)
            wnd.SetTextColor(c);
        return true;
    }
    return false;
}

void TwoFaceTexts::ApplyState(SWindow& wnd, bool checked) const
{
    const int face = checked ? 1 : 0;
    if (multiTip_)
        wnd.SetToolTipText(tip_[face].shown);
    if (multiText_)
        wnd.SetWindowText(text_[face].shown);
    if (multiColor_)
        wnd.SetTextColor(color_[face]);
}

void TwoFaceTexts::Retranslate(SWindow& wnd)
{
    // All four texts are redone, including those of the hidden face, because ApplyState later
    // copies the stored translation without translating again.
    for (Text* t : {&tip_[0], &tip_[1], &text_[0], &text_[1]})
        Translate(wnd, *t);
    ApplyState(wnd, wnd.IsChecked());
}

} // namespace SOUI
