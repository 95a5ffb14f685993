#pragma once

#include "platform/ui/SWindow.h"

namespace SOUI {

// Static text ("text"). "multiLines" 1 wraps words (and at most "maxWidth"
// pixels wide when the text sizes itself); otherwise one line. The setters
// store; a shown text asks for RequestRelayout() after them.
class SStatic : public SWindow {
    SOUI_CLASS_NAME(SStatic, SWindow, "text");

public:
    SStatic();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;
    bool IsMultiLines() const { return multiLines_; }
    // Word wrap on or off (the text mode follows).
    void SetMultiLines(bool multiLines);
    int GetMaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int width) { maxWidth_ = width; }

private:
    bool multiLines_ = false;
    int maxWidth_ = -1;
};

} // namespace SOUI
