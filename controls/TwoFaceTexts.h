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
    // Takes one of the attributes above for `wnd`; false for other names
    // and for values that do not parse.
    bool SetAttribute(SWindow& wnd, std::string_view name, std::string_view value);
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

// The eight-state index of a check image for a state word: unchecked normal
// 0, hover 1, pressed 2, disabled 3, and 4..7 the same when checked;
// disabled wins over pressed, pressed over hover.
int EightStateIndex(unsigned state);

} // namespace SOUI
