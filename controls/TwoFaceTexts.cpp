/*
 * Stores a tooltip, caption and colour for each check state and copies the matching ones to the
 * window. SetAttribute parses a value and calls a typed setter, which stores it and touches the
 * window only if that face is showing. ApplyState copies a whole face when the check state
 * changes, and Retranslate rebuilds the shown texts from the raw ones first. The window is passed
 * into each call that needs it and is not kept.
 */
#include "controls/TwoFaceTexts.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SSkinObjBase.h"
#include "platform/ui/SWindow.h"

#include <charconv>

namespace SOUI {

namespace {

// Succeeds only if the whole string is a number: "0x1F" gives 31. A bare "0x" is too short for the
// prefix test, so it reads as decimal 0 and fails at the x. With no digits or a number too large
// for int, out keeps its old value.
bool ParseInteger(std::string_view s, int& out)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // from_chars does not accept a 0x prefix, even in base 16.
        s.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

int CurrentFace(const SWindow& wnd) { return wnd.IsChecked() ? 1 : 0; }

// "colortext1" and "colortext2": a colour or a colour-table reference.
template <int Face>
bool SetFaceColor(TwoFaceTexts::Target& t, std::string_view value, bool)
{
    SColor c;
    if (!controls::ParseColorAttr(value, c))
        return false;
    t.faces.SetColor(t.wnd, Face, c);
    return true;
}

} // namespace

void TwoFaceTexts::Translate(SWindow& wnd, Text& text) const
{
    SApplication* app = SApplication::Instance();
    SHostWnd* host = wnd.GetHostWnd();
    // Starts from raw, not shown, so the call can be repeated after a language change. Without an
    // application the raw text is shown; without a host window the context is empty.
    text.shown = app ? app->Translate(host ? host->GetTranslationContext() : std::string(), text.raw) : text.raw;
}

bool TwoFaceTexts::SetAttribute(SWindow& wnd, std::string_view name, std::string_view value)
{
    using Entry = SAttributeEntry<Target>;
    // The setters return nothing, so the comma expression supplies the true that marks the value
    // as taken. The names count from 1 and the faces from 0: "tip2" sets face 1.
    static constexpr Entry kAttributes[] = {
        // Parsed in place: a value with trailing junk is refused but keeps
        // the number read before it.
        {"autoCheck", [](Target& t, std::string_view v, bool) { return ParseInteger(v, t.faces.autoCheck_); }},
        {"multitip", [](Target& t, std::string_view v, bool) { return t.faces.SetMultiTip(t.wnd, v != "0"), true; }},
        {"multitext", [](Target& t, std::string_view v, bool) { return t.faces.SetMultiText(t.wnd, v != "0"), true; }},
        {"multicolor",
         [](Target& t, std::string_view v, bool) { return t.faces.SetMultiColor(t.wnd, v != "0"), true; }},
        {"tip1",
         [](Target& t, std::string_view v, bool) { return t.faces.SetTip(t.wnd, 0, controls::ResolveText(v)), true; }},
        {"tip2",
         [](Target& t, std::string_view v, bool) { return t.faces.SetTip(t.wnd, 1, controls::ResolveText(v)), true; }},
        {"text1",
         [](Target& t, std::string_view v, bool) { return t.faces.SetText(t.wnd, 0, controls::ResolveText(v)), true; }},
        {"text2",
         [](Target& t, std::string_view v, bool) { return t.faces.SetText(t.wnd, 1, controls::ResolveText(v)), true; }},
        {"colortext1", SetFaceColor<0>},
        {"colortext2", SetFaceColor<1>},
    };
    Target target{*this, wnd};
    // An unknown name and a refused value both come back as false, and TwoFaceButton then offers
    // the attribute to its base class.
    return SetFromTable(kAttributes, target, name, value, false).value_or(false);
}

void TwoFaceTexts::SetMultiTip(SWindow& wnd, bool on)
{
    // Switching the flag off leaves the current tooltip in place; later state changes just stop
    // replacing it.
    multiTip_ = on;
    if (on)
        wnd.SetToolTipText(tip_[CurrentFace(wnd)].shown);
}

void TwoFaceTexts::SetMultiText(SWindow& wnd, bool on)
{
    multiText_ = on;
    if (on)
        wnd.SetWindowText(text_[CurrentFace(wnd)].shown);
}

void TwoFaceTexts::SetMultiColor(SWindow& wnd, bool on)
{
    multiColor_ = on;
    if (on)
        wnd.SetTextColor(color_[CurrentFace(wnd)]);
}

void TwoFaceTexts::SetTip(SWindow& wnd, int face, std::string_view tip)
{
    // Stored even while the flag is off or the other face is showing, so that SetMultiTip or
    // ApplyState can use it later.
    tip_[face].raw = tip;
    Translate(wnd, tip_[face]);
    if (multiTip_ && face == CurrentFace(wnd))
        wnd.SetToolTipText(tip_[face].shown);
}

void TwoFaceTexts::SetText(SWindow& wnd, int face, std::string_view text)
{
    text_[face].raw = text;
    Translate(wnd, text_[face]);
    // On an unchecked window, setting face 1 changes no caption until the window is checked.
    if (multiText_ && face == CurrentFace(wnd))
        wnd.SetWindowText(text_[face].shown);
}

void TwoFaceTexts::SetColor(SWindow& wnd, int face, SColor color)
{
    color_[face] = color;
    if (multiColor_ && face == CurrentFace(wnd))
        wnd.SetTextColor(color);
}

void TwoFaceTexts::ApplyState(SWindow& wnd, bool checked) const
{
    // Uses the state passed in instead of asking the window, so the caller decides which face is
    // shown.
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
    // The hidden face is translated too, because ApplyState only copies shown and would otherwise
    // bring back the old language at the next check change.
    for (Text* t : {&tip_[0], &tip_[1], &text_[0], &text_[1]})
        Translate(wnd, *t);
    ApplyState(wnd, wnd.IsChecked());
}

} // namespace SOUI
