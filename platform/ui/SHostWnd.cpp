/*
 * Connects a tree of controls to one native window: it builds the tree from a markup layout, keeps
 * its size and layout current, and routes input to it. Messages enter through ProcessMessage, go
 * to OnWindowMessage first and then to DefaultMessage, which sends mouse input by hit test or
 * capture and keys from the focused control upwards. The raw pointers focus_, capture_, hover_ and
 * tipOwner_ point into the tree, so OnWindowRemoved must be told before a control goes. Layout is
 * lazy: changes set layoutDirty_, and painting, mouse input or showing calls UpdateLayout.
 */
#include "platform/ui/SHostWnd.h"

#include "platform/ui/INativeWindow.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SMarkupReader.h"
#include "platform/ui/STabCtrl.h"
#include "platform/ui/SToolTip.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <algorithm>

namespace SOUI {

namespace {
// A null `w` gives false, so callers can pass a focus or hover pointer that is unset.
bool IsSelfOrAncestor(const SWindow* candidate, const SWindow* w)
{
    for (; w; w = w->GetParent())
        if (w == candidate)
            return true;
    return false;
}

// Where the tip goes below the pointer, clear of the cursor's image.
constexpr CPoint kToolTipOffset{0, 20};

// The window itself or its nearest ancestor that has a tip.
SWindow* TipOwnerOf(SWindow* w)
{
    for (; w; w = w->GetParent())
        if (!w->GetToolTipText().empty())
            return w;
    return nullptr;
}
} // namespace

SHostWnd::SHostWnd(std::string_view layoutName) : layoutName_(layoutName), root_(std::make_unique<SWindow>()) {}

// Virtual calls made by DestroyWindow from here reach this class's versions, since the derived
// part is already gone. A derived class that relies on its own OnDestroyWindow must destroy the
// window earlier.
SHostWnd::~SHostWnd()
{
    DestroyWindow();
    root_.reset();
}

// The pointer refers into hostAttrs_ and is good until BuildFromXml fills that list again. Of
// duplicate names the first one wins.
const std::string* SHostWnd::GetHostAttribute(std::string_view name) const
{
    for (const auto& [k, v] : hostAttrs_)
        if (EqualsNoCase(k, name))
            return &v;
    return nullptr;
}

HWND SHostWnd::Create(HWND parent, int x, int y, int cx, int cy)
{
    SApplication* app = SApplication::Instance();
    if (!app || !app->IsValid()) {
        SOUI_LOG_ERROR("host window created without a working application: " + layoutName_);
        return 0;
    }
    pugi::xml_document doc;
    if (!app->LoadXmlDoc(doc, layoutName_))
        return 0;
    pugi::xml_node soui = doc.document_element();
    if (!EqualsNoCase(soui.name(), "SOUI")) {
        SOUI_LOG_ERROR("layout " + layoutName_ + " has no SOUI root element");
        return 0;
    }
    // The layout's own size is used unless both extents are positive; in that case x and y are
    // ignored too.
    HWND h = CreateFromXml(soui, parent);
    if (h && cx > 0 && cy > 0)
        MoveWindow(x, y, cx, cy);
    return h;
}

HWND SHostWnd::CreateFromXml(const pugi::xml_node& soui, HWND parent)
{
    SApplication* app = SApplication::Instance();
    // An object holds one window at a time; DestroyWindow clears hwnd_ and so allows another
    // creation.
    if (!app || !app->IsValid() || hwnd_)
        return 0;
    parentHwnd_ = app->IsLiveHandle(parent) ? parent : 0;
    if (!BuildFromXml(soui))
        return 0;
    hwnd_ = app->RegisterHost(this);

    INativeWindow::Style style;
    auto flag = [this](const char* name) {
        const std::string* v = GetHostAttribute(name);
        return v && text::ParseBool(*v);
    };
    style.translucent = flag("translucent");
    style.toolWindow = flag("toolWindow");
    style.resizable = flag("resizable") || flag("resize");
    style.title = title_;
    style.owner = parentHwnd_;
    // Runs before the native window exists, so a size taken from the content goes straight into
    // size_, which the next line passes on as the initial size.
    UpdateLayout();
    native_ = CreateNativeWindow(*this, style, size_);
    SetNativeIcon();
    // Called last, when the handle, the controls, the layout and the native window all exist.
    OnCreated();
    return hwnd_;
}

void SHostWnd::SetNativeIcon()
{
    const std::string* small = GetHostAttribute("smallIcon");
    const std::string* big = GetHostAttribute("bigIcon");
    if (!small && !big)
        return;
    const SResProvider& res = SApplication::Instance()->Resources();
    // Every size of the icon; a package without sizes gives the two named images.
    std::vector<SImagePtr> sizes = res.LoadIconSizes(big ? *big : *small);
    if (sizes.empty())
        for (const std::string* name : {small, big})
            if (SImagePtr img = name ? res.LoadIcon(*name) : nullptr)
                sizes.push_back(std::move(img));
    native_->SetIcon(sizes);
}

bool SHostWnd::BuildFromXml(const pugi::xml_node& soui)
{
    SApplication* app = SApplication::Instance();
    hostAttrs_.clear();
    for (pugi::xml_attribute a : soui.attributes())
        hostAttrs_.emplace_back(a.name(), a.value());
    if (const std::string* t = GetHostAttribute("title"))
        title_ = app->UiDef().ResolveString(*t);
    if (const std::string* ctx = GetHostAttribute("trCtx"))
        trCtx_ = *ctx;
    int w = -1, h = -1;
    // A missing or bad size leaves that extent to the content.
    if (const std::string* v = GetHostAttribute("width"))
        (void)text::ParseCoordinate(*v, w);
    if (const std::string* v = GetHostAttribute("height"))
        (void)text::ParseCoordinate(*v, h);
    // Negative means sized to content. A layout with width 300 and no height starts with size_
    // {300, 0}, and UpdateLayout fills in the height.
    sizeToContent_[0] = w < 0;
    sizeToContent_[1] = h < 0;
    size_ = {std::max(w, 0), std::max(h, 0)};

    root_ = std::make_unique<SWindow>();
    // Attached before the markup is read, so the root already knows its host while InitWindow
    // builds the controls.
    root_->AttachToHost(this);
    pugi::xml_node rootNode;
    // The loop does not stop at a match, so the last root element is the one used.
    for (pugi::xml_node e : soui.children())
        if (e.type() == pugi::node_element && EqualsNoCase(e.name(), "root"))
            rootNode = e;
    if (!rootNode) {
        SOUI_LOG_ERROR("layout " + layoutName_ + " has no root element");
        return false;
    }
    SMarkupReader::InitWindow(*root_, rootNode);
    layoutDirty_ = true;
    return true;
}

// Returns whether the window was visible before, not whether the call worked. WM_SHOWWINDOW is
// sent only when visibility really changed, so repeated calls with the same command stay silent.
bool SHostWnd::ShowWindow(int cmd)
{
    if (!native_)
        return false;
    bool wasVisible = native_->IsVisible();
    if (layoutDirty_)
        UpdateLayout();
    switch (cmd) {
    case SW_HIDE: native_->Hide(); break;
    case SW_SHOWNOACTIVATE: native_->Show(false); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: native_->Minimize(); break;
    default: native_->Show(true); break;
    }
    bool nowVisible = native_->IsVisible();
    if (!nowVisible)
        HideToolTip();
    if (nowVisible != wasVisible && hwnd_)
        ProcessMessage(WM_SHOWWINDOW, nowVisible ? 1 : 0, 0);
    return wasVisible;
}

bool SHostWnd::IsWindowVisible() const { return native_ && native_->IsVisible(); }
bool SHostWnd::IsWindowActive() const { return native_ && native_->IsActive(); }
bool SHostWnd::IsIconic() const { return native_ && native_->IsMinimized(); }
bool SHostWnd::IsTopmost() const { return native_ && native_->IsTopmost(); }

bool SHostWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!native_)
        return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            native_->SetTopmost(true);
        else if (insertAfter == HWND_NOTOPMOST)
            native_->SetTopmost(false);
    }
    WINDOWPOS pos{hwnd_, insertAfter, x, y, cx, cy, flags};
    // The handler gets a pointer to `pos` and may change position, size or flags, so the steps
    // below read `pos` and not the arguments. It may also destroy the window, hence the second
    // check of native_. The topmost change above has already happened by then.
    ProcessMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!native_)
        return false;
    CRect g = native_->Geometry();
    CRect target = g;
    if (!(pos.flags & SWP_NOMOVE))
        target = CRect(CPoint(pos.x, pos.y), g.Size());
    if (!(pos.flags & SWP_NOSIZE)) {
        target.right = target.left + std::max(pos.cx, 0);
        target.bottom = target.top + std::max(pos.cy, 0);
        // Recording the size now makes OnNativeResized return early when the native window reports
        // this same size back.
        if (target.Size() != size_) {
            size_ = target.Size();
            layoutDirty_ = true;
        }
    }
    if (target != g)
        native_->SetGeometry(target);
    if (pos.flags & SWP_SHOWWINDOW)
        ShowWindow((pos.flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (pos.flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    // Activation needs a visible window and none of the three flags, so a caller that passes
    // SWP_NOZORDER, as MoveWindow does, never takes the activation.
    if (!(pos.flags & SWP_NOACTIVATE) && !(pos.flags & SWP_HIDEWINDOW) && native_->IsVisible()
        && !(pos.flags & SWP_NOZORDER))
        native_->Activate();
    if (layoutDirty_)
        InvalidateRect(GetClientRect());
    return true;
}

bool SHostWnd::SetForegroundWindow()
{
    if (!native_)
        return false;
    native_->Activate();
    return true;
}

CRect SHostWnd::GetWorkArea() const { return native_ ? native_->WorkArea() : CRect(); }

CPoint SHostWnd::GetCursorPos() const { return native_ ? native_->CursorPos() : CPoint(); }

void SHostWnd::CenterWindow()
{
    if (!native_)
        return;
    CRect wa = native_->WorkArea();
    CRect g = native_->Geometry();
    // A window 400 wide in a work area from 0 to 1920 lands at x = 760. The zero extents passed
    // below are ignored because of SWP_NOSIZE.
    int x = wa.left + (wa.Width() - g.Width()) / 2;
    int y = wa.top + (wa.Height() - g.Height()) / 2;
    SetWindowPos(0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SHostWnd::AnimateHostWindow(DWORD ms, DWORD flags)
{
    if (!native_)
        return false;
    // Only hiding is animated; showing is immediate and does not use `ms`. AW_CENTER selects the
    // kind of hide animation.
    if (flags & AW_HIDE) {
        if (native_->IsVisible())
            native_->AnimateHide(ms, (flags & AW_CENTER) != 0);
        return true;
    }
    ShowWindow((flags & AW_ACTIVATE) ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    return true;
}

bool SHostWnd::DestroyWindow()
{
    if (!hwnd_)
        return false;
    // Kept because hwnd_ is zeroed before the application is told that the host is gone.
    HWND h = hwnd_;
    SApplication* app = SApplication::Instance();
    // Unregistered first: from here on posts to the handle fail.
    if (app)
        app->UnregisterHost(h);
    OnDestroyWindow();
    HideToolTip();
    toolTip_.reset();
    LRESULT ignored = 0;
    // Calls the handler directly, because DefaultMessage has nothing to do for WM_DESTROY. The
    // controls and hwnd_ still exist here, so a handler can read final values from them.
    OnWindowMessage(WM_DESTROY, 0, 0, ignored);
    root_->OnDestroyFromHost();
    // These point into the tree that is replaced two lines below, so they must be cleared first.
    focus_ = capture_ = hover_ = tipOwner_ = nullptr;
    mouseInside_ = false;
    // A fresh empty root keeps root_ non-null for later calls such as UpdateLayout on a destroyed
    // host.
    root_ = std::make_unique<SWindow>();
    native_.reset();
    hwnd_ = 0;
    if (app)
        app->OnHostDestroyed(h);
    return true;
}

// Returns true if the window was disabled before the call. Disabling also ends capture and hover,
// because RouteMouse ignores input from then on and would never finish them.
bool SHostWnd::EnableWindow(bool enable)
{
    bool was = enabled_;
    enabled_ = enable;
    if (native_)
        native_->SetEnabled(enable);
    if (!enable) {
        HideToolTip();
        if (capture_)
            ReleaseCaptureWnd(capture_);
        if (hover_) {
            SWindow* old = hover_;
            // Cleared before the control is notified, so a handler that looks at the hover already
            // finds none.
            hover_ = nullptr;
            old->ModifyState(0, WndState_Hover);
            old->SSendMessage(WM_MOUSELEAVE);
        }
    }
    if (hwnd_ && was != enable)
        ProcessMessage(WM_ENABLE, enable ? 1 : 0, 0);
    return !was;
}

bool SHostWnd::IsWindowEnabled() const { return enabled_; }

// Without a native window the rectangle starts at the origin and has the layout's size.
CRect SHostWnd::GetWindowRect() const { return native_ ? native_->Geometry() : CRect({0, 0}, size_); }
CRect SHostWnd::GetClientRect() const { return CRect({0, 0}, size_); }

bool SHostWnd::ClientToScreen(CPoint& pt) const
{
    if (!native_)
        return false;
    // Client coordinates start at the geometry's top left corner: with the window at (100, 50),
    // client point (10, 5) becomes (110, 55).
    CRect g = native_->Geometry();
    pt.x += g.left;
    pt.y += g.top;
    return true;
}

bool SHostWnd::MoveWindow(int x, int y, int cx, int cy)
{
    return SetWindowPos(0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SHostWnd::SetWindowTitle(std::string_view title)
{
    title_ = title;
    if (native_)
        native_->SetTitle(title_);
}

void SHostWnd::AcceptFileDrops(bool on)
{
    if (native_)
        native_->SetAcceptsFileDrops(on);
}

bool SHostWnd::SetTimer(UINT_PTR id, UINT ms) { return native_ && native_->SetTimer(id, ms); }
bool SHostWnd::KillTimer(UINT_PTR id) { return native_ && native_->KillTimer(id); }

// Runs the handlers before returning, while PostMessage queues through the application. Both do
// nothing once the handle is gone.
LRESULT SHostWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd_)
        return 0;
    return ProcessMessage(msg, wParam, lParam);
}

bool SHostWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SApplication* app = SApplication::Instance();
    return app && hwnd_ && app->Post(hwnd_, msg, wParam, lParam);
}

SImage SHostWnd::RenderToImage()
{
    if (layoutDirty_)
        UpdateLayout();
    return native_ ? native_->Render() : SImage();
}

// Hands the message to the application's dispatcher instead of calling ProcessMessage, so injected
// input takes the application's route.
void SHostWnd::DispatchInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SApplication* app = SApplication::Instance();
    if (!app || !hwnd_)
        return;
    MSG m{hwnd_, msg, wParam, lParam};
    app->DispatchMsg(m);
}

void SHostWnd::InjectMouseMove(CPoint pt, WPARAM keys) { DispatchInput(WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y)); }
void SHostWnd::InjectLButtonDown(CPoint pt)
{
    // The move comes first so that hover and mousePt_ match the point when the press arrives.
    DispatchInput(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    DispatchInput(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}
void SHostWnd::InjectLButtonUp(CPoint pt)
{
    DispatchInput(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    DispatchInput(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}
void SHostWnd::InjectRButtonDown(CPoint pt)
{
    DispatchInput(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    DispatchInput(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
}
void SHostWnd::InjectRButtonUp(CPoint pt) { DispatchInput(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }
void SHostWnd::InjectMouseWheel(CPoint pt, int delta)
{
    // The delta goes into the high word as 16 bits: -120 becomes 0xFF88. The point is in client
    // coordinates, as RouteMouse expects.
    DispatchInput(WM_MOUSEWHEEL, MAKEWPARAM(0, unsigned(delta) & 0xFFFFu), MAKELPARAM(pt.x, pt.y));
}
void SHostWnd::InjectMouseLeave() { DispatchInput(WM_MOUSELEAVE, 0, 0); }
void SHostWnd::InjectKeyDown(UINT vk, UINT modifiers)
{
    SApplication* app = SApplication::Instance();
    if (!app)
        return;
    // The modifiers are shared by the whole application, so the previous ones are put back after
    // the key is dispatched.
    UINT saved = app->CurrentKeyModifiers();
    app->SetCurrentKeyModifiers(modifiers);
    DispatchInput(WM_KEYDOWN, vk, 1);
    app->SetCurrentKeyModifiers(saved);
}
void SHostWnd::InjectClick(CPoint pt)
{
    InjectLButtonDown(pt);
    InjectLButtonUp(pt);
}

// Null clears the focus; a control of another host or a disabled one is refused without a message.
// focus_ changes before either control is notified, and since a handler may move the focus again,
// each later step first checks that `wnd` still has it.
void SHostWnd::SetFocusWnd(SWindow* wnd)
{
    if (wnd == focus_)
        return;
    if (wnd && (wnd->GetHostWnd() != this || wnd->IsDisabled(true)))
        return;
    SWindow* old = focus_;
    focus_ = wnd;
    if (old)
        old->SSendMessage(WM_KILLFOCUS);
    if (focus_ == wnd && wnd)
        wnd->SSendMessage(WM_SETFOCUS);
    if (focus_ == wnd && native_)
        native_->OnFocusChanged(wnd);
}

void SHostWnd::SetCaptureWnd(SWindow* wnd) { capture_ = wnd; }

// Only the current holder can release, so a late call from an earlier holder doesn't take the
// capture from its successor.
void SHostWnd::ReleaseCaptureWnd(SWindow* wnd)
{
    if (capture_ == wnd)
        capture_ = nullptr;
}

void SHostWnd::InvalidateRect(const CRect& rc)
{
    if (native_)
        native_->Update(rc);
}

// Only marks the layout and asks for a repaint, so many requests in a row cost one layout.
void SHostWnd::RequestRelayout()
{
    layoutDirty_ = true;
    if (native_)
        native_->Update(GetClientRect());
}

void SHostWnd::UpdateLayout()
{
    // Cleared before the work, so a relayout requested while the root is being moved stays pending
    // for the next pass.
    layoutDirty_ = false;
    if (sizeToContent_[0] || sizeToContent_[1]) {
        const SLayoutParam& lp = root_->GetLayoutParam();
        CSize desired = root_->GetDesiredSize(-1, -1);
        CSize want = size_;
        // A fixed extent on the root wins over the measured one: with width 300 and a desired 240,
        // the window becomes 300 wide.
        if (sizeToContent_[0])
            want.cx = lp.width >= 0 ? lp.width : desired.cx;
        if (sizeToContent_[1])
            want.cy = lp.height >= 0 ? lp.height : desired.cy;
        if (want != size_) {
            if (native_) {
                SetWindowPos(0, 0, 0, want.cx, want.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                // SetWindowPos marked the layout dirty because the size changed, but the Move
                // below already lays out for that size.
                layoutDirty_ = false;
            } else {
                size_ = want;
            }
        }
    }
    root_->Move(CRect({0, 0}, size_));
    // The control under a resting pointer may be another one after the layout.
    RefreshHover();
}

bool SHostWnd::BeginDragMove(CPoint clientPt)
{
    // Stored even when the system move fails, because DragMoveTo measures from it.
    dragOrigin_ = clientPt;
    return native_ && native_->StartSystemMove();
}

void SHostWnd::DragMoveTo(CPoint clientPt)
{
    if (!native_)
        return;
    CRect g = native_->Geometry();
    // Client coordinates travel with the window, so the origin stays fixed. Pressed at (10, 10)
    // and now at (15, 12), the window moves by (5, 2), which puts the pointer back at (10, 10).
    g.OffsetRect(clientPt.x - dragOrigin_.x, clientPt.y - dragOrigin_.y);
    native_->SetGeometry(g);
}

void SHostWnd::OnNativeResized(CSize size)
{
    if (size == size_)
        return;
    size_ = size;
    layoutDirty_ = true;
}

// Removing a window takes its whole subtree along, so each pointer is dropped if it is `wnd` or
// lies below it. The pointers are cleared without sending focus or leave messages to the departing
// controls.
void SHostWnd::OnWindowRemoved(SWindow* wnd)
{
    if (IsSelfOrAncestor(wnd, focus_))
        focus_ = nullptr;
    if (IsSelfOrAncestor(wnd, capture_))
        capture_ = nullptr;
    if (IsSelfOrAncestor(wnd, hover_))
        hover_ = nullptr;
    if (IsSelfOrAncestor(wnd, tipOwner_))
        HideToolTip();
}

// Also cancels a tip still waiting for its timer. UpdateHover returns early for an unchanged
// target, so after a click the tip stays away while the pointer remains on the same enabled
// control. The tip object is kept for reuse.
void SHostWnd::HideToolTip()
{
    tipOwner_ = nullptr;
    if (native_)
        (void)native_->KillTimer(kToolTipTimer);
    if (toolTip_)
        toolTip_->Hide();
}

// Only a visible tip needs this, since a pending one reads its text when the timer fires. The new
// text is shown where the tip already stands.
void SHostWnd::OnToolTipChanged(SWindow* wnd)
{
    if (wnd != tipOwner_ || !toolTip_ || !toolTip_->IsVisible())
        return;
    if (wnd->GetToolTipText().empty()) {
        HideToolTip();
        return;
    }
    const CRect at = toolTip_->GetWindow()->GetWindowRect();
    toolTip_->Show(at.TopLeft(), wnd->GetToolTipText());
}

void SHostWnd::OnToolTipTimer()
{
    // Native timers are stopped by hand here, so the tip is shown once per wait.
    if (native_)
        (void)native_->KillTimer(kToolTipTimer);
    if (!tipOwner_ || !mouseInside_ || !IsWindowVisible())
        return;
    if (!toolTip_)
        toolTip_ = std::make_unique<SToolTip>();
    CPoint at(mousePt_.x + kToolTipOffset.x, mousePt_.y + kToolTipOffset.y);
    if (!ClientToScreen(at))
        return;
    // Read now: a two-face control's tip follows its current state.
    toolTip_->Show(at, tipOwner_->GetToolTipText());
}

LRESULT SHostWnd::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // This timer id is reserved for the tip and does not reach OnWindowMessage, so derived classes
    // must not use it for their own timers.
    if (msg == WM_TIMER && wParam == kToolTipTimer) {
        OnToolTipTimer();
        return 0;
    }
    if (OnWindowMessage(msg, wParam, lParam, result))
        return result;
    // The handler may have destroyed the window even though it returned false; the default
    // handling then has nothing to act on.
    if (!hwnd_)
        return result;
    return DefaultMessage(msg, wParam, lParam);
}

LRESULT SHostWnd::DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL: RouteMouse(msg, wParam, lParam); return 0;
    case WM_MOUSELEAVE:
        mouseInside_ = false;
        HideToolTip();
        // While a control holds the capture it keeps its hover state until a later move shows
        // whether the pointer is still inside.
        if (!capture_)
            UpdateHover(nullptr, 0, {});
        return 0;
    case WM_KEYDOWN: {
        HideToolTip();
        if (RouteKey(msg, wParam, lParam))
            return 0;
        SApplication* app = SApplication::Instance();
        (void)OnUnhandledKey(UINT(wParam), app ? app->CurrentKeyModifiers() : 0);
        return 0;
    }
    default: return 0;
    }
}

// The old control is told to leave before the new one is told of the hover. hover_ is set first,
// so OnWindowRemoved can clear it if a leave handler removes the new target, and the check below
// notices that.
void SHostWnd::UpdateHover(SWindow* target, WPARAM keys, CPoint pt)
{
    if (target == hover_)
        return;
    SWindow* old = hover_;
    hover_ = target;
    UpdateTipOwner(target);
    if (old) {
        old->ModifyState(0, WndState_Hover);
        old->SSendMessage(WM_MOUSELEAVE);
    }
    // A leave handler may have removed the new target from the tree.
    if (target && hover_ == target) {
        target->ModifyState(WndState_Hover, 0);
        target->SSendMessage(WM_MOUSEHOVER, keys, MAKELPARAM(pt.x, pt.y));
    }
}

void SHostWnd::UpdateTipOwner(SWindow* under)
{
    SWindow* owner = TipOwnerOf(under);
    // Moving between two children whose tip comes from the same parent leaves a running wait or a
    // visible tip undisturbed.
    if (owner == tipOwner_)
        return;
    HideToolTip();
    tipOwner_ = owner;
    if (owner && native_)
        (void)native_->SetTimer(kToolTipTimer, kToolTipDelayMs);
}

SWindow* SHostWnd::HitTest(CPoint pt) const
{
    SWindow* hit = root_->SwndFromPoint(pt);
    // A disabled control swallows the point: neither its parent nor anything behind it is tried
    // instead.
    return (hit && hit->IsDisabled(true)) ? nullptr : hit;
}

// Repeats the hit test at the last known pointer position, for when the content moved and the
// mouse did not. Skipped during capture, when hover belongs to the capturing control.
void SHostWnd::RefreshHover()
{
    if (mouseInside_ && !capture_ && enabled_ && hwnd_)
        UpdateHover(HitTest(mousePt_), 0, mousePt_);
}

void SHostWnd::RouteMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!enabled_)
        return;
    // The hit test relies on control rectangles, so they must be current first.
    if (layoutDirty_)
        UpdateLayout();
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    SWindow* hit = HitTest(pt);
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        HideToolTip();
        // A click gives the focus without the mark: it would only cut across
        // the control the user is looking at.
        if (focusCues_ && focus_)
            focus_->Invalidate();
        focusCues_ = false;
    }
    if (msg == WM_MOUSEMOVE) {
        mousePt_ = pt;
        mouseInside_ = true;
        // During capture only the capturing control can be hovered, and only while the pointer is
        // inside it, so other controls don't light up as a drag passes over them.
        SWindow* hoverTarget = capture_ ? (capture_->GetWindowRect().PtInRect(pt) ? capture_ : nullptr) : hit;
        UpdateHover(hoverTarget, wParam, pt);
        // A disabled window takes no mouse input, but its tip still shows.
        if (!hoverTarget && !capture_)
            UpdateTipOwner(root_->SwndFromPoint(pt));
    }
    if (msg == WM_MOUSEWHEEL) {
        mousePt_ = pt;
        mouseInside_ = true;
        // The wheel goes to the window under the mouse and up its parents
        // until one uses it.
        for (SWindow* w = capture_ ? capture_ : hit; w; w = w->GetParent()) {
            bool handled = false;
            w->SSendMessage(msg, wParam, lParam, &handled);
            if (handled)
                break;
        }
        // What scrolled away from the pointer is no longer under it.
        RefreshHover();
        return;
    }
    // Captured input goes to its holder even outside its rectangle, which lets a control see the
    // release of a press that began on it.
    SWindow* target = capture_ ? capture_ : hit;
    if (target)
        target->SSendMessage(msg, wParam, lParam);
}

bool SHostWnd::RouteKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Reporting the key as handled keeps OnUnhandledKey from moving the focus or ending a dialog
    // in a disabled window.
    if (!enabled_)
        return true;
    // Without a focus the key goes to the root alone. Otherwise it climbs from the focused
    // control, passing over disabled ones, until one reports it handled.
    SWindow* w = focus_ ? focus_ : root_.get();
    while (w) {
        if (!w->IsDisabled(true)) {
            bool handled = false;
            w->SSendMessage(msg, wParam, lParam, &handled);
            if (handled)
                return true;
        }
        w = w->GetParent();
    }
    return false;
}

namespace {
// Parents come before their children and siblings keep their tree order, which makes this the Tab
// order. A hidden or disabled control excludes its whole subtree; `w` itself is not collected.
void CollectFocusable(SWindow& w, std::vector<SWindow*>& out)
{
    for (std::size_t i = 0; i < w.GetChildrenCount(); ++i) {
        SWindow* c = w.GetChild(i);
        if (!c->IsVisible() || c->IsDisabled())
            continue;
        if (c->IsFocusable())
            out.push_back(c);
        CollectFocusable(*c, out);
    }
}

// Searches depth first and tests a control before its children, so an outer tab control wins over
// one nested in its pages. Hidden branches are skipped.
STabCtrl* FirstTabCtrl(SWindow& w)
{
    for (std::size_t i = 0; i < w.GetChildrenCount(); ++i) {
        SWindow* c = w.GetChild(i);
        if (!c->IsVisible())
            continue;
        if (c->IsClass(STabCtrl::GetClassNameStatic()))
            return static_cast<STabCtrl*>(c);
        if (STabCtrl* t = FirstTabCtrl(*c))
            return t;
    }
    return nullptr;
}
} // namespace

std::vector<SWindow*> SHostWnd::FocusableIn(SWindow& from)
{
    std::vector<SWindow*> out;
    CollectFocusable(from, out);
    return out;
}

bool SHostWnd::MoveFocus(bool forward)
{
    if (layoutDirty_)
        UpdateLayout();
    const std::vector<SWindow*> order = FocusableIn(*root_);
    if (order.empty())
        return false;
    auto it = std::find(order.begin(), order.end(), focus_);
    std::size_t next = 0;
    // No focus, or a focused control that is now hidden or disabled, starts from the end that the
    // direction implies.
    if (it == order.end())
        next = forward ? 0 : order.size() - 1;
    else {
        const std::size_t at = std::size_t(it - order.begin());
        // Adding size - 1 steps back without going below zero: from index 0 of 3 it gives 2.
        next = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
    }
    focusCues_ = true;
    SetFocusWnd(order[next]);
    // Needed even if the focus did not move, as with a single focusable control, because the focus
    // mark may have just been switched on.
    order[next]->Invalidate();
    return focus_ == order[next];
}

bool SHostWnd::MoveFocusSpatially(UINT vk, const std::vector<SWindow*>& candidates)
{
    if (!focus_)
        return false;
    const CPoint from = focus_->GetWindowRect().CenterPoint();
    SWindow* best = nullptr;
    long bestScore = 0;
    for (SWindow* c : candidates) {
        if (c == focus_)
            continue;
        const CPoint to = c->GetWindowRect().CenterPoint();
        const long dx = to.x - from.x, dy = to.y - from.y;
        // Along the arrow's axis it must lie ahead; across it counts double,
        // so the same row (or column) wins over a nearer one beside it.
        long along = 0, across = 0;
        switch (vk) {
        case VK_LEFT: along = -dx, across = dy; break;
        case VK_RIGHT: along = dx, across = dy; break;
        case VK_UP: along = -dy, across = dx; break;
        case VK_DOWN: along = dy, across = dx; break;
        default: return false;
        }
        if (along <= 0)
            continue;
        // Going right, a control 100 ahead in the same row scores 100, while one 40 ahead and 40
        // lower scores 40 + 80 = 120 and loses. On equal scores the earlier candidate stays.
        const long score = along + 2 * (across < 0 ? -across : across);
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    focusCues_ = true;
    SetFocusWnd(best);
    best->Invalidate();
    return true;
}

bool SHostWnd::OnUnhandledKey(UINT vk, UINT modifiers)
{
    const bool shift = (modifiers & MOD_SHIFT) != 0;
    const bool ctrl = (modifiers & MOD_CONTROL) != 0;
    // The Windows key counts as Alt here, so either one leaves Tab unused.
    const bool alt = (modifiers & (MOD_ALT | MOD_WIN)) != 0;
    if (vk == VK_TAB && !ctrl && !alt)
        return MoveFocus(!shift);
    if (vk == VK_TAB && ctrl && !alt) {
        STabCtrl* tabs = FirstTabCtrl(*root_);
        return tabs && tabs->SwitchPage(!shift);
    }
    // The menu key and Shift+F10 raise the right click's event at the centre of the focused
    // control, and count as used whether or not a handler opened a menu.
    if (focus_ && ((vk == VK_APPS && modifiers == 0) || (vk == VK_F10 && modifiers == MOD_SHIFT))) {
        EventCtxMenu evt(focus_, focus_->GetWindowRect().CenterPoint());
        focus_->FireEvent(evt);
        return true;
    }
    return false;
}

bool SHostWnd::OnFireEvent(EventArgs& evt)
{
    // HandleEvent gets the first say; DefaultHandleEvent, where SHostDialog closes on its buttons,
    // runs only if that declined.
    if (HandleEvent(evt)) {
        evt.handled = true;
        return true;
    }
    if (DefaultHandleEvent(evt))
        evt.handled = true;
    return evt.handled;
}

void SHostWnd::Paint(IRenderTarget& rt, const CRect& dirty)
{
    // Laying out here means a frame is drawn with current rectangles even when several changes
    // came since the last one.
    if (layoutDirty_)
        UpdateLayout();
    rt.PushClip(dirty);
    root_->Draw(rt);
    rt.PopClip();
}

// The hooks for derived classes: false means not handled, so processing goes on to the defaults.
bool SHostWnd::OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool SHostWnd::HandleEvent(EventArgs&) { return false; }
bool SHostWnd::DefaultHandleEvent(EventArgs&) { return false; }
void SHostWnd::OnCreated() {}
void SHostWnd::OnDestroyWindow() {}

} // namespace SOUI
