#pragma once

#include "platform/ui/SColor.h"

#include <string>
#include <string_view>

namespace SOUI {

class SWindow;

// The two faces of the program's check and radio buttons: a tooltip, a
// caption and a normal text colour for the unchecked state ("1") and the
// checked state ("2"), each switched with the check state only while its
// "multi" flag is on, plus the "autoCheck" setting.
//
// Attributes: "autoCheck" (decimal, or hexadecimal with 0x); "multitip",
// "multitext", "multicolor" (on for every value except "0"; switching one
// on applies the face of the current state at once); "tip1", "tip2",
// "text1", "text2" (string-table references resolved, then translated in
// the window's translation context); "colortext1", "colortext2" (colours or
// colour-table references). A face set while its flag is on and its state
// is current is applied at once, so attribute order does not matter.
class TwoFaceTexts {
public:
    // Takes one of the attributes above for `wnd` (through a table of the
    // names); false for other names and for values that do not parse.
    [[nodiscard]] bool SetAttribute(SWindow& wnd, std::string_view name, std::string_view value);

    // The typed setters of those attributes; face 0 is unchecked, 1 checked.
    // Tips and texts are translated here (SetAttribute resolves string-table
    // references first).
    void SetAutoCheck(int autoCheck) { autoCheck_ = autoCheck; }
    void SetMultiTip(SWindow& wnd, bool on);
    void SetMultiText(SWindow& wnd, bool on);
    void SetMultiColor(SWindow& wnd, bool on);
    void SetTip(SWindow& wnd, int face, std::string_view tip);
    void SetText(SWindow& wnd, int face, std::string_view text);
    void SetColor(SWindow& wnd, int face, SColor color);

    // What the attribute table's entries work on.
    struct Target {
        TwoFaceTexts& faces;
        SWindow& wnd;
    };
    // Shows the faces of the new check state (for the flags that are on).
    void ApplyState(SWindow& wnd, bool checked) const;
    // Translates the four texts again and shows the current faces.
    void Retranslate(SWindow& wnd);

    int AutoCheck() const { return autoCheck_; }
    bool MultiTip() const { return multiTip_; }
    bool MultiText() const { return multiText_; }
    bool MultiColor() const { return multiColor_; }

private:
    struct Text {
        std::string raw;
        std::string shown;
    };
    void Translate(SWindow& wnd, Text& text) const;

    Text tip_[2];
    Text text_[2];
    SColor color_[2];
    bool multiTip_ = false;
    bool multiText_ = false;
    bool multiColor_ = false;
    int autoCheck_ = 0;
};

} // namespace SOUI
