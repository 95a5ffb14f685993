#include "platform/ui/SToolTip.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/UiLog.h"

namespace SOUI {

SToolTip::SToolTip() = default;

SToolTip::~SToolTip() = default;

bool SToolTip::EnsureWindow()
{
    if (wnd_ && wnd_->IsWindow())
        return true;
    SApplication* app = SApplication::Instance();
    if (failed_ || !app || app->GetToolTipLayout().empty())
        return false;
    wnd_ = std::make_unique<SHostWnd>(app->GetToolTipLayout());
    if (!wnd_->Create()) {
        // Logged once; the program goes on without tips.
        SOUI_LOG_ERROR("the tooltip window could not be built from " + app->GetToolTipLayout());
        wnd_.reset();
        failed_ = true;
        return false;
    }
    return true;
}

void SToolTip::Show(CPoint screenPt, std::string_view text)
{
    if (text.empty()) {
        Hide();
        return;
    }
    if (!EnsureWindow())
        return;
    text_ = text;
    SWindow& root = wnd_->GetRoot();
    SWindow* label = wnd_->FindChildByName("txt_tip");
    (label ? *label : root).SetWindowText(text_);
    wnd_->SetWindowTitle(text_);
    wnd_->UpdateLayout();
    const CRect rc(screenPt, wnd_->GetClientRect().Size());
    const CPoint at = KeepInside(rc, wnd_->GetWorkArea());
    (void)wnd_->SetWindowPos(HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    wnd_->ShowWindow(SW_SHOWNOACTIVATE);
    root.Invalidate();
}

void SToolTip::Hide()
{
    text_.clear();
    if (wnd_ && wnd_->IsWindowVisible())
        wnd_->ShowWindow(SW_HIDE);
}

bool SToolTip::IsVisible() const { return wnd_ && wnd_->IsWindowVisible(); }

CPoint SToolTip::KeepInside(const CRect& rc, const CRect& work)
{
    CPoint at = rc.TopLeft();
    if (rc.right > work.right)
        at.x -= rc.right - work.right;
    if (rc.bottom > work.bottom)
        at.y -= rc.bottom - work.bottom;
    return at;
}

} // namespace SOUI
