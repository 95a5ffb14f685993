/*
 * Keeps one popup window for short texts, reached through a global pointer and kept alive by a
 * reference count. The first AddRef builds the window from the built-in layout, and the last
 * Release clears the pointer and deletes the object, whose destructor destroys the window. In
 * between, ShowTip measures the text, then sizes, places and shows the window, and HideTip hides
 * it. Both also update the stored text when there is no window, so a caller needs a reference
 * before anything can appear.
 */
#include "controls/SSimpleToolTip.h"

#include "controls/ControlsLog.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SToolTip.h"

#include <pugixml.hpp>

#include <algorithm>

namespace SOUI {

namespace {

SSimpleToolTip* g_tip = nullptr;

// The tip window: the tooltip background inside an outline, the text inset
// by 5 pixels.
constexpr const char* kTipLayout = R"(<SOUI title="simple tooltip" toolWindow="1" width="10" height="10">
  <root colorBkgnd="#ffffe1" colorBorder="#000000" font="face:宋体,size:12">
    <text name="tip_text" pos="5,5,-5,-5" multiLines="1" colorText="#000000"/>
  </root>
</SOUI>)";

constexpr int kMaxTextWidth = 500;
constexpr int kMaxTextHeight = 1000;
constexpr int kFrame = 10;

} // namespace

SSimpleToolTip* SSimpleToolTip::Get()
{
    if (!g_tip)
        g_tip = new SSimpleToolTip();
    return g_tip;
}

bool SSimpleToolTip::Exists() { return g_tip != nullptr; }

SSimpleToolTip::~SSimpleToolTip()
{
    if (host_ && host_->IsWindow())
        host_->DestroyWindow();
}

void SSimpleToolTip::AddRef()
{
    // fetch_add returns the count before the addition, so only the caller that raises it from 0 to
    // 1 creates the window.
    if (refs_.fetch_add(1) != 0)
        return;
    pugi::xml_document doc;
    doc.load_string(kTipLayout);
    host_ = std::make_unique<SHostWnd>();
    if (!host_->CreateFromXml(doc.child("SOUI"))) {
        QV_LOG_ERROR("simple tooltip: the tip window could not be created");
        // The reference stays counted after a failure; the other methods test host_ and do without
        // a window.
        host_.reset();
    }
}

void SSimpleToolTip::Release()
{
    if (refs_.fetch_sub(1) != 1)
        return;
    // Cleared before the delete, so that Get makes a new object instead of returning a dangling
    // pointer.
    if (g_tip == this)
        g_tip = nullptr;
    delete this;
}

void SSimpleToolTip::ShowTip(CPoint screenPt, std::string_view text)
{
    text_ = text;
    if (!host_ || !host_->IsWindow())
        return;
    host_->SetWindowPos(HWND_TOP, screenPt.x, screenPt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (text_.empty())
        return;
    SWindow& root = host_->GetRoot();
    if (SWindow* label = root.FindChildByName("tip_text"))
        label->SetWindowText(text_);
    CSize ext = MeasureTextExtent(text_, root.GetFont(), kMaxTextWidth);
    // A text measuring 120 x 16 gives a window of 130 x 26, the extra 10 being the layout's 5
    // pixel inset on both sides. One measuring 1200 high is cut to 1010.
    CRect rc(screenPt, CSize(std::min(ext.cx, kMaxTextWidth) + kFrame, std::min(ext.cy, kMaxTextHeight) + kFrame));
    CPoint at = KeepInside(rc, host_->GetWorkArea());
    host_->SetWindowPos(HWND_TOPMOST, at.x, at.y, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    host_->ShowWindow(SW_SHOWNOACTIVATE);
    host_->GetRoot().Invalidate();
}

void SSimpleToolTip::HideTip()
{
    text_.clear();
    if (host_ && host_->IsWindow())
        host_->ShowWindow(SW_HIDE);
}

bool SSimpleToolTip::IsVisible() const { return host_ && host_->IsWindowVisible(); }

CRect SSimpleToolTip::GetWindowRect() const { return host_ ? host_->GetWindowRect() : CRect(); }

HWND SSimpleToolTip::GetHwnd() const { return host_ ? host_->GetHwnd() : 0; }

CPoint SSimpleToolTip::KeepInside(const CRect& rc, const CRect& work) { return SToolTip::KeepInside(rc, work); }

} // namespace SOUI
