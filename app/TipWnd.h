#pragma once

#include "platform/ui/SHostWnd.h"

#include <string_view>

struct ShellState;

// The tip window: a bubble from "LAYOUT:XML_TOOLTIP" that sizes itself to its
// text and keeps one corner on an anchor point whenever it is resized.
class CTipWnd : public SOUI::SHostWnd {
public:
    static constexpr const char* kLayout = "LAYOUT:XML_TOOLTIP";
    // Timer that ends the tip's life.
    static constexpr SOUI::UINT_PTR kLifeTimer = 100;

    CTipWnd();

    // Which corner sits on the anchor: 0 top-left, 1 bottom-left,
    // 2 top-right, 3 bottom-right.
    void SetAnchor(SOUI::CPoint anchor, int cornerMode);
    SOUI::CPoint GetAnchor() const { return anchor_; }
    int GetCornerMode() const { return cornerMode_; }

    // Shows `text`, translated in the window's translation context.
    void SetTipText(std::string_view text);

protected:
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override;

private:
    SOUI::CPoint anchor_;
    int cornerMode_ = 1;
};

// The one tip window of the process lives in ShellState::tipWindow.

// Shows the tip with its lower-left corner at the screen point (x, y) for
// `durationMs`; a tip that is shown already is reused and its time starts over.
// Shows nothing when the tip window cannot be created.
void ShowTip(ShellState& shell, int x, int y, std::string_view text, unsigned durationMs);

// Shows a tip for 3 s at the top centre of the control `id` of `host`, or at
// the mouse cursor when the host has no such control. Does nothing for an empty text.
void ShowTipAtButton(ShellState& shell, SOUI::SHostWnd& host, int id, std::string_view text);

// Destroys the tip window when one is shown.
void DestroyTip(ShellState& shell);

// The tip window while it is shown, else nullptr.
CTipWnd* CurrentTip(const ShellState& shell);
