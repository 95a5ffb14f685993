#pragma once

#include "platform/ui/SImageButton.h"

namespace SOUI {

// The sound-effect board's button ("jt6button"): an image button that can be
// marked as playing. A playing button is painted with its hover image under
// its ordinary look, so the user sees which sound is running. The keyboard
// focus is marked the same way, by the skin's hover image, never by a frame:
// the button's rectangle reaches into its hotkey label, which a frame would
// cut across. Everything else (clicks, tooltip, hover fade, text) is the
// image button's.
class CJt6Button : public SImageButton {
    SOUI_CLASS_NAME(CJt6Button, SImageButton, "jt6button");

public:
    // Sets the playing mark and repaints the whole button.
    void SetPlaying(bool playing);
    bool IsPlaying() const { return playing_; }

protected:
    // Without a skin nothing is painted, not even the text. Otherwise a layer
    // of its own (the hover image while playing, else the state image with
    // the fade rules) and then the image button's painting on top.
    void OnPaint(IRenderTarget& rt) override;
    // The focus shows in OnPaint.
    void DrawFocus(IRenderTarget&) override {}

private:
    bool playing_ = false;
};

} // namespace SOUI
