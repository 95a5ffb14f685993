/*
 * Holds an optional image that gives the control its desired size and is scaled over the client
 * rectangle; without one, sizing and painting fall back to SWindow.
 */
#include "platform/ui/SIconWnd.h"

#include "platform/ui/SApplication.h"

namespace SOUI {

bool SIconWnd::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr auto kSetSource = [](SIconWnd& w, std::string_view v, bool) {
        SApplication* app = SApplication::Instance();
        SImagePtr icon = app ? app->Resources().LoadIcon(v) : nullptr;
        // Returning before SetIcon keeps the current icon when the new one does not load.
        if (!icon)
            return false;
        w.SetIcon(std::move(icon));
        return true;
    };
    static constexpr SAttributeEntry<SIconWnd> kAttributes[] = {{"src", kSetSource}, {"icon", kSetSource}};
    // A result that holds false still ends here; only an empty one passes the attribute on to
    // SWindow.
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void SIconWnd::SetIcon(SImagePtr icon)
{
    icon_ = std::move(icon);
    // The desired size follows the icon, so a repaint alone would leave the old layout.
    RequestRelayout();
    Invalidate();
}

CSize SIconWnd::GetDesiredSize(int wid, int hei)
{
    if (icon_)
        return icon_->Size();
    return SWindow::GetDesiredSize(wid, hei);
}

void SIconWnd::OnPaint(IRenderTarget& rt)
{
    if (icon_) {
        rt.DrawImage(*icon_, GetClientRect(), CRect({0, 0}, icon_->Size()), GetAlpha());
        return;
    }
    SWindow::OnPaint(rt);
}

} // namespace SOUI
