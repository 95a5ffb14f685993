#include "platform/ui/SWindow.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SMarkupReader.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <algorithm>

namespace SOUI {

namespace {
constexpr SColor kDefaultTextColor = RGBA(0, 0, 0);

// The DT_ bits of one axis of the text mode for a gravity.
unsigned TextAlignBits(int gravity, unsigned centre, unsigned far)
{
    return gravity == GRAVITY_CENTER ? centre : gravity == GRAVITY_FAR ? far : 0u;
}

} // namespace

SWindow::SWindow() = default;

SWindow::~SWindow()
{
    // Expires first, so that weak references taken by running methods already read as dead while
    // the children are torn down.
    alive_.reset();
    children_.clear();
    if (host_)
        host_->OnWindowRemoved(this);
}

HWND SWindow::GetHostHwnd() const { return host_ ? host_->GetHwnd() : 0; }

SWindow* SWindow::GetChild(std::size_t index) const
{
    return index < children_.size() ? children_[index].get() : nullptr;
}

SWindow* SWindow::GetPrevSibling() const
{
    if (!parent_)
        return nullptr;
    auto& sib = parent_->children_;
    for (std::size_t i = 1; i < sib.size(); ++i)
        if (sib[i].get() == this)
            return sib[i - 1].get();
    return nullptr;
}

SWindow* SWindow::GetNextSibling() const
{
    if (!parent_)
        return nullptr;
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i + 1 < sib.size(); ++i)
        if (sib[i].get() == this)
            return sib[i + 1].get();
    return nullptr;
}

void SWindow::AttachToHost(SHostWnd* host)
{
    host_ = host;
    for (auto& c : children_)
        c->AttachToHost(host);
}

// Takes ownership and links parent and host before the insertion, so the child can use both at
// once. With `after` null or not a child of this window, the new child goes last, which also puts
// it on top when drawing.
SWindow* SWindow::InsertChild(std::unique_ptr<SWindow> child, SWindow* after)
{
    if (!child)
        return nullptr;
    SWindow* raw = child.get();
    raw->parent_ = this;
    raw->AttachToHost(host_);
    auto pos = children_.end();
    if (after)
        for (auto it = children_.begin(); it != children_.end(); ++it)
            if (it->get() == after) {
                pos = it + 1;
                break;
            }
    children_.insert(pos, std::move(child));
    RequestRelayout();
    return raw;
}

// Hands ownership back to the caller; dropping the result destroys the window. Null comes back
// when `child` is not a direct child.
std::unique_ptr<SWindow> SWindow::RemoveChild(SWindow* child)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child)
            continue;
        std::unique_ptr<SWindow> out = std::move(*it);
        children_.erase(it);
        // The host is told while the child still has its parent and host links. They are cut
        // below, so the child's destructor will not notify the host a second time.
        if (host_)
            host_->OnWindowRemoved(out.get());
        Invalidate();
        out->parent_ = nullptr;
        out->AttachToHost(nullptr);
        RequestRelayout();
        return out;
    }
    return nullptr;
}

bool SWindow::DestroyChild(SWindow* child)
{
    for (auto& c : children_)
        if (c.get() == child) {
            // The hooks run on the intact subtree, and only then does discarding RemoveChild's
            // result delete it. Returning at once matters, because the erase invalidates the
            // loop's iterators.
            child->OnDestroyFromHost();
            RemoveChild(child);
            return true;
        }
    return false;
}

void SWindow::DestroyAllChildren()
{
    while (!children_.empty())
        DestroyChild(children_.back().get());
}

void SWindow::OnDestroyFromHost()
{
    for (auto& c : children_)
        c->OnDestroyFromHost();
    OnDestroy();
}

bool SWindow::CreateChildren(std::string_view xml)
{
    pugi::xml_document doc;
    return SMarkupReader::ParseFragment(xml, doc) && CreateChildren(doc);
}

bool SWindow::CreateChildren(const pugi::xml_node& node) { return SMarkupReader::CreateChildren(*this, node); }

bool SWindow::CreateChildFromXml(const pugi::xml_node& element)
{
    return SMarkupReader::CreateChild(*this, element) != nullptr;
}

// Tests all direct children before descending, so a direct child wins over a deeper namesake.
// `depth` counts levels: 1 covers children, 2 adds grandchildren, and a negative value is passed
// on as -1 and has no limit. An empty name matches nothing, because unnamed windows hold one.
SWindow* SWindow::FindChildByNameImpl(std::string_view name, int depth) const
{
    if (depth == 0 || name.empty())
        return nullptr;
    for (auto& c : children_)
        if (c->name_ == name)
            return c.get();
    for (auto& c : children_)
        if (SWindow* w = c->FindChildByNameImpl(name, depth < 0 ? -1 : depth - 1))
            return w;
    return nullptr;
}

SWindow* SWindow::FindChildByIDImpl(int id, int depth) const
{
    if (depth == 0 || id == 0)
        return nullptr;
    for (auto& c : children_)
        if (c->id_ == id)
            return c.get();
    for (auto& c : children_)
        if (SWindow* w = c->FindChildByIDImpl(id, depth < 0 ? -1 : depth - 1))
            return w;
    return nullptr;
}

SWindow* SWindow::FindChildByName(std::string_view name, std::string_view className, int depth) const
{
    SWindow* w = FindChildByNameImpl(name, depth);
    return (w && w->IsClass(className)) ? w : nullptr;
}

SWindow* SWindow::FindChildByID(int id, std::string_view className, int depth) const
{
    SWindow* w = FindChildByIDImpl(id, depth);
    return (w && w->IsClass(className)) ? w : nullptr;
}

void SWindow::InitFromXml(const pugi::xml_node& node) { SMarkupReader::InitWindow(*this, node); }

const std::string* SWindow::GetUserAttribute(std::string_view name) const
{
    for (const auto& [k, v] : userAttrs_)
        if (EqualsNoCase(k, name))
            return &v;
    return nullptr;
}

namespace {

// The entry functions of the window attributes that share a value type.
using WindowEntry = SAttributeEntry<SWindow>;

template <void (SWindow::*Set)(const CRect&)>
bool SetRect(SWindow& w, std::string_view v, bool)
{
    CRect rc;
    if (!ParseRect(v, rc))
        return false;
    (w.*Set)(rc);
    return true;
}

template <int State>
bool SetStateTextColor(SWindow& w, std::string_view v, bool)
{
    SColor c;
    if (!controls::ParseColorAttr(v, c))
        return false;
    w.SetTextColor(c, State);
    return true;
}

// "show" and "visible": a window hidden while loading asks for no layout.
bool SetShown(SWindow& w, std::string_view v, bool loading)
{
    w.SetVisible(text::ParseBool(v), !loading);
    return true;
}

// "align" and "valign": a gravity name for one axis of the text alignment.
template <void (SWindow::*Set)(int)>
bool SetAlign(SWindow& w, std::string_view v, bool)
{
    int g = ParseGravity(v);
    if (g == GRAVITY_UNSET)
        return false;
    (w.*Set)(g);
    return true;
}

// "margin-x" and "margin-y": one value for both edges of an axis.
template <bool Horizontal>
bool SetMarginAxis(SWindow& w, std::string_view v, bool)
{
    int n = 0;
    if (!text::ParseCoordinate(v, n))
        return false;
    CRect m = w.GetMargin();
    if (Horizontal)
        m.left = m.right = n;
    else
        m.top = m.bottom = n;
    w.SetMargin(m);
    return true;
}

} // namespace

void SWindow::ApplyAttributeEffect(AttrEffect effect)
{
    if (effect == AttrEffect::Relayout || effect == AttrEffect::RelayoutRepaint)
        RequestRelayout();
    if (effect == AttrEffect::Repaint || effect == AttrEffect::RelayoutRepaint)
        Invalidate();
}

bool SWindow::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    constexpr AttrEffect kRepaint = AttrEffect::Repaint;
    constexpr AttrEffect kRelayout = AttrEffect::Relayout;
    static constexpr WindowEntry kAttributes[] = {
        {"id", controls::SetInt<&SWindow::SetID>},
        {"name", [](SWindow& w, std::string_view v, bool) { return w.SetName(text::Trim(v)), true; }},
        {"text", [](SWindow& w, std::string_view v, bool) { return w.SetWindowText(v), true; }},
        {"tip", [](SWindow& w, std::string_view v, bool) { return w.SetToolTipText(v), true; }},
        {"skin",
         [](SWindow& w, std::string_view v, bool) {
             SSkinObjBase* skin = controls::FindSkin(v);
             if (!skin && !text::Trim(v).empty()) {
                 SOUI_LOG_ERROR("skin not in the skin table: " + std::string(v));
                 return false;
             }
             // Stored only: the table's effect repaints outside loading.
             w.skin_ = skin;
             return true;
         },
         AttrEffect::RelayoutRepaint},
        {"colorText", SetStateTextColor<0>, kRepaint},
        {"colorTextHover", SetStateTextColor<1>, kRepaint},
        {"colorTextPush", SetStateTextColor<2>, kRepaint},
        {"colorTextDisable", SetStateTextColor<3>, kRepaint},
        {"colorBkgnd", controls::SetColor<&SWindow::SetBkgndColor>, kRepaint},
        {"colorBorder", controls::SetColor<&SWindow::SetBorderColor>, kRepaint},
        {"font",
         [](SWindow& w, std::string_view v, bool) {
             SFontDesc f = w.GetFont();
             ApplyFontModifiers(f, v);
             w.SetFont(f);
             return true;
         },
         kRelayout},
        {"align", SetAlign<&SWindow::SetTextAlign>, kRepaint},
        {"valign", SetAlign<&SWindow::SetTextVAlign>, kRepaint},
        {"textMode",
         [](SWindow& w, std::string_view v, bool) {
             int n = 0;
             if (!text::ParseInt(v, n))
                 return false;
             w.SetTextMode(unsigned(n));
             return true;
         },
         kRepaint},
        {"show", SetShown},
        {"visible", SetShown},
        {"display", controls::SetBool<&SWindow::SetDisplay>, kRelayout},
        {"enable", [](SWindow& w, std::string_view v, bool) { return w.EnableWindow(text::ParseBool(v)), true; }},
        {"focusable", controls::SetBool<&SWindow::SetFocusable>},
        {"drawFocusRect", controls::SetBool<&SWindow::SetDrawFocusRect>},
        {"msgTransparent", controls::SetBool<&SWindow::SetMsgTransparent>},
        {"alpha", controls::SetAlpha<&SWindow::SetAlpha>, kRepaint},
        {"margin", SetRect<&SWindow::SetMargin>, kRelayout},
        {"margin-x", SetMarginAxis<true>, kRelayout},
        {"margin-y", SetMarginAxis<false>, kRelayout},
        {"padding", SetRect<&SWindow::SetPadding>, kRelayout},
        {"inset", SetRect<&SWindow::SetPadding>, kRelayout},
        {"layout",
         [](SWindow& w, std::string_view v, bool) {
             std::string kind = text::ToLower(text::Trim(v));
             w.SetLayoutKind(kind == "hbox"   ? LayoutKind::HBox
                             : kind == "vbox" ? LayoutKind::VBox
                                              : LayoutKind::Anchor);
             return true;
         },
         kRelayout},
        {"gravity",
         [](SWindow& w, std::string_view v, bool) {
             // A bad value is refused, and leaves the gravity unset.
             w.SetGravity(ParseGravity(v));
             return w.GetGravity() != GRAVITY_UNSET;
         },
         kRelayout},
        {"class",
         [](SWindow& w, std::string_view v, bool loading) { return SMarkupReader::ApplyStyle(w, v, loading); }},
        {"checked", controls::SetBool<&SWindow::SetCheck>},
    };
    if (layout_.SetAttribute(name, value)) {
        if (!loading)
            ApplyAttributeEffect(kRelayout);
        return true;
    }
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SObject::SetAttribute(name, value, loading);
}

void SWindow::SetTextAlign(int gravity)
{
    textMode_ = (textMode_ & ~unsigned(DT_CENTER | DT_RIGHT)) | TextAlignBits(gravity, DT_CENTER, DT_RIGHT);
}

void SWindow::SetTextVAlign(int gravity)
{
    textMode_ = (textMode_ & ~unsigned(DT_VCENTER | DT_BOTTOM)) | TextAlignBits(gravity, DT_VCENTER, DT_BOTTOM);
}

void SWindow::SetWindowText(std::string_view text)
{
    if (text_ == text)
        return;
    text_ = text;
    RequestRelayout();
    Invalidate();
}

std::string SWindow::GetAccessibleName() const { return text_.empty() ? tip_ : text_; }

bool SWindow::DoAccessibleAction()
{
    if (IsDisabled(true))
        return false;
    SApplication* app = SApplication::Instance();
    const UINT saved = app ? app->CurrentKeyModifiers() : 0;
    if (app)
        app->SetCurrentKeyModifiers(0);
    bool handled = false;
    SSendMessage(WM_KEYDOWN, VK_SPACE, 1, &handled);
    if (app)
        app->SetCurrentKeyModifiers(saved);
    return handled;
}

void SWindow::SetToolTipText(std::string_view tip)
{
    if (tip_ == tip)
        return;
    tip_ = tip;
    if (host_)
        host_->OnToolTipChanged(this);
}

// `remove` is applied before `add`, so a bit in both ends up set. The return value is the state
// before the call. An unchanged state stops here, without hook, event or repaint.
DWORD SWindow::ModifyState(DWORD add, DWORD remove, bool repaint)
{
    DWORD old = state_;
    state_ = (state_ & ~remove) | add;
    if (state_ == old)
        return old;
    // OnStateChanged or a subscriber may delete this window; `old` is a local and can still be
    // returned.
    std::weak_ptr<char> alive = alive_;
    OnStateChanged(old, state_);
    if (alive.expired())
        return old;
    EventSwndStateChanged evt(this, old, state_);
    FireEvent(evt);
    if (repaint && !alive.expired())
        Invalidate();
    return old;
}

void SWindow::SetCheck(bool checked)
{
    if (checked)
        ModifyState(WndState_Check, 0);
    else
        ModifyState(0, WndState_Check);
}

bool SWindow::IsDisabled(bool checkParent) const
{
    if (state_ & WndState_Disable)
        return true;
    return checkParent && parent_ && parent_->IsDisabled(true);
}

void SWindow::EnableWindow(bool enable, bool updateChildren)
{
    if (enable)
        ModifyState(0, WndState_Disable);
    else
        ModifyState(WndState_Disable, WndState_Hover | WndState_PushDown);
    if (!enable && host_)
        host_->OnWindowRemoved(this);
    if (updateChildren)
        for (auto& c : children_)
            c->EnableWindow(enable, true);
}

bool SWindow::IsVisible(bool checkParent) const
{
    if (!visible_)
        return false;
    return !checkParent || !parent_ || parent_->IsVisible(true);
}

void SWindow::SetVisible(bool visible, bool relayout)
{
    if (visible_ == visible)
        return;
    // Must come before the flag changes, because InvalidateRect ignores a hidden window; showing
    // needs it afterwards for the same reason.
    if (!visible)
        Invalidate();
    visible_ = visible;
    if (!visible && host_)
        host_->OnWindowRemoved(this);
    OnShowWindow(visible);
    if (visible)
        Invalidate();
    if (relayout && !display_ && parent_)
        parent_->RequestRelayout();
}

void SWindow::SetFocus()
{
    if (host_)
        host_->SetFocusWnd(this);
}

void SWindow::KillFocus()
{
    if (host_ && host_->GetFocus() == this)
        host_->SetFocusWnd(nullptr);
}

bool SWindow::IsFocused() const { return host_ && host_->GetFocus() == this; }

void SWindow::SetCapture()
{
    if (host_)
        host_->SetCaptureWnd(this);
}

void SWindow::ReleaseCapture()
{
    if (host_)
        host_->ReleaseCaptureWnd(this);
}

// rect_ is the outer box including the margin. With rect 0,0,100,40, margin 2 and padding 5 on all
// sides, the client area is 2,2,98,38 and the content area 7,7,93,33.
CRect SWindow::GetClientRect() const
{
    CRect rc = rect_;
    rc.DeflateRect(margin_);
    return rc;
}

CRect SWindow::GetContentRect() const
{
    CRect rc = GetClientRect();
    rc.DeflateRect(padding_);
    return rc;
}

// Children hold rectangles in the same coordinates, so they are laid out again even when only the
// position changed; OnSize runs only for a new size and already sees the new rect_.
void SWindow::Move(const CRect& rc)
{
    bool resized = rc.Size() != rect_.Size();
    rect_ = rc;
    if (resized)
        OnSize(rc.Size());
    UpdateChildrenPosition();
}

// With children, their measured size decides, and text and skin are not consulted. Otherwise the
// larger of padded text and skin counts on each axis: text 60x16 with padding 4 all round gives
// 68x24, a 50x30 skin makes it 68x30, and a margin of 2 gives 72x34.
CSize SWindow::GetDesiredSize(int wid, int hei)
{
    (void)hei;
    CSize s;
    if (!children_.empty()) {
        s = MeasureChildren(*this);
    } else {
        if (!text_.empty()) {
            int pad = padding_.left + padding_.right;
            int maxWidth = (!(textMode_ & DT_SINGLELINE) && wid > pad) ? wid - pad : -1;
            CSize t = MeasureTextExtent(text_, GetFont(), maxWidth);
            s = {t.cx + pad, t.cy + padding_.top + padding_.bottom};
        }
        if (skin_) {
            CSize k = skin_->GetSkinSize();
            s = {std::max(s.cx, k.cx), std::max(s.cy, k.cy)};
        }
    }
    return {s.cx + margin_.left + margin_.right, s.cy + margin_.top + margin_.bottom};
}

void SWindow::UpdateChildrenPosition() { LayoutChildren(*this); }

void SWindow::RequestRelayout()
{
    if (host_)
        host_->RequestRelayout();
}

SWindow* SWindow::SwndFromPoint(CPoint pt)
{
    if (!visible_ || !rect_.PtInRect(pt))
        return nullptr;
    // Later children are painted over earlier ones, so the search runs backwards to hit the
    // topmost.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (SWindow* w = (*it)->SwndFromPoint(pt))
            return w;
    return msgTransparent_ ? nullptr : this;
}

void SWindow::Invalidate() { InvalidateRect(rect_); }

void SWindow::InvalidateRect(const CRect& rc)
{
    if (host_ && visible_)
        host_->InvalidateRect(rc);
}

void SWindow::Draw(IRenderTarget& rt)
{
    if (!visible_ || rect_.IsRectEmpty())
        return;
    rt.PushClip(rect_);
    OnPaint(rt);
    if (IsFocused() && drawFocusRect_ && host_->ShowsFocusCues())
        DrawFocus(rt);
    DrawChildren(rt);
    rt.PopClip();
}

void SWindow::DrawChildren(IRenderTarget& rt)
{
    for (auto& c : children_)
        c->Draw(rt);
}

void SWindow::SetSkin(SSkinObjBase* skin)
{
    skin_ = skin;
    Invalidate();
}

const SFontDesc& SWindow::GetFont() const
{
    // The window's own font, else the nearest ancestor's that has one, else the application
    // default; font_ itself serves when there is no application.
    if (hasFont_)
        return font_;
    if (parent_)
        return parent_->GetFont();
    if (SApplication* app = SApplication::Instance())
        return app->UiDef().DefaultFont();
    return font_;
}

void SWindow::SetFont(const SFontDesc& font)
{
    font_ = font;
    hasFont_ = true;
    RequestRelayout();
    Invalidate();
}

SColor SWindow::GetTextColor() const { return colorText_[0].IsValid() ? colorText_[0] : kDefaultTextColor; }

SColor SWindow::TextColorForState(DWORD state) const
{
    // Disabled beats pressed, which beats hover. A state without a valid colour falls back to the
    // normal text colour: disabled and hovered with no colorTextDisable uses colorText, or black
    // without it.
    int i = 0;
    if (state & WndState_Disable)
        i = 3;
    else if (state & WndState_PushDown)
        i = 2;
    else if (state & WndState_Hover)
        i = 1;
    return colorText_[i].IsValid() ? colorText_[i] : GetTextColor();
}

bool SWindow::FireEvent(EventArgs& evt)
{
    // Handlers may subscribe, unsubscribe or delete the window, so they are copied first and the
    // host pointer is kept in a local.
    std::weak_ptr<char> alive = alive_;
    SHostWnd* host = host_;
    std::vector<EventHandler> handlers;
    for (const Subscription& s : subscriptions_)
        if (s.eventId == evt.GetID())
            handlers.push_back(s.handler);
    for (EventHandler& h : handlers) {
        if (h(evt))
            evt.handled = true;
        if (evt.handled || alive.expired())
            break;
    }
    if (!evt.handled && host)
        host->OnFireEvent(evt);
    return evt.handled;
}

int SWindow::SubscribeEvent(int eventId, EventHandler handler)
{
    int id = nextSubscription_++;
    subscriptions_.push_back({id, eventId, std::move(handler)});
    return id;
}

bool SWindow::UnsubscribeEvent(int subscriptionId)
{
    auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                           [&](const Subscription& s) { return s.id == subscriptionId; });
    if (it == subscriptions_.end())
        return false;
    subscriptions_.erase(it);
    return true;
}

LRESULT SWindow::SSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    LRESULT result = 0;
    bool h = ProcessSwndMessage(msg, wParam, lParam, result);
    if (handled)
        *handled = h;
    return result;
}

// Button, move and focus messages count as consumed whatever their handler does; wheel and key
// messages depend on what it returns. `pt` is unpacked for each message but means something only
// where lParam carries a position.
bool SWindow::ProcessSwndMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    UINT flags = UINT(wParam);
    switch (msg) {
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return true;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return true;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return true;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return true;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return true;
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return true;
    case WM_MOUSEHOVER: OnMouseHover(flags, pt); return true;
    case WM_MOUSELEAVE: OnMouseLeave(); return true;
    case WM_MOUSEWHEEL: {
        bool used = OnMouseWheel(LOWORD(wParam), short(GET_WHEEL_DELTA_WPARAM(wParam)), pt);
        result = used ? 1 : 0;
        return used;
    }
    case WM_KEYDOWN: {
        bool used = OnKeyDown(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam)));
        result = used ? 1 : 0;
        return used;
    }
    case WM_SETFOCUS: OnSetFocus(); return true;
    case WM_KILLFOCUS: OnKillFocus(); return true;
    default: return false;
    }
}

void SWindow::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    if (!text_.empty())
        DrawText(rt, text_, GetTextRect(), textMode_);
}

void SWindow::DrawBackground(IRenderTarget& rt)
{
    if (colorBkgnd_.IsValid())
        rt.FillRect(rect_, colorBkgnd_);
    // Both alphas combine on the 0 to 255 scale: 200 and 128 give 25600 / 255 = 100.
    if (skin_)
        skin_->DrawByState(rt, rect_, state_, std::uint8_t(skin_->GetAlpha() * alpha_ / 255));
    if (colorBorder_.IsValid())
        rt.DrawRectangle(rect_, colorBorder_);
}

void SWindow::DrawText(IRenderTarget& rt, std::string_view text, const CRect& rc, unsigned format)
{
    rt.DrawText(text, rc, GetFont(), TextColorForState(state_), format);
}

void SWindow::DrawFocus(IRenderTarget& rt)
{
    CRect rc = GetClientRect();
    rc.InflateRect(-1, -1);
    rt.DrawRectangle(rc, RGBA(0x38, 0x5e, 0x8b, 0x80));
}

CRect SWindow::GetTextRect() const { return GetContentRect(); }

void SWindow::OnLButtonDown(UINT, CPoint pt)
{
    std::weak_ptr<char> alive = alive_;
    if (focusable_)
        SetFocus();
    SetCapture();
    ModifyState(WndState_PushDown, 0);
    if (alive.expired())
        return;
    EventLButtonDown evt(this, pt);
    FireEvent(evt);
}

void SWindow::OnLButtonUp(UINT, CPoint pt)
{
    std::weak_ptr<char> alive = alive_;
    ReleaseCapture();
    // Read before the bit is cleared. A command needs a press still in force, a release inside the
    // window and an id or name to tell the sender by. Dragging out clears the bit in OnMouseMove,
    // so releasing there sends no EventCmd, while dragging back in first sets it again.
    bool wasPressed = (state_ & WndState_PushDown) != 0;
    ModifyState(0, WndState_PushDown);
    if (alive.expired())
        return;
    EventLButtonUp up(this, pt);
    FireEvent(up);
    if (alive.expired())
        return;
    if (wasPressed && rect_.PtInRect(pt) && (id_ != 0 || !name_.empty())) {
        EventCmd cmd(this);
        FireEvent(cmd);
    }
}

// A double click arrives in place of the second press, so treating it as one lets two fast clicks
// give two commands.
void SWindow::OnLButtonDblClk(UINT flags, CPoint pt) { OnLButtonDown(flags, pt); }

void SWindow::OnRButtonDown(UINT, CPoint) {}

void SWindow::OnRButtonUp(UINT, CPoint pt)
{
    if (!rect_.PtInRect(pt))
        return;
    EventCtxMenu evt(this, pt);
    FireEvent(evt);
}

void SWindow::OnMouseMove(UINT, CPoint pt)
{
    // While the button is held, the pressed look follows the mouse in and out.
    if (host_ && host_->GetCapture() == this) {
        if (rect_.PtInRect(pt))
            ModifyState(WndState_PushDown, 0);
        else
            ModifyState(0, WndState_PushDown);
    }
}

void SWindow::OnMouseHover(UINT, CPoint) {}
void SWindow::OnMouseLeave() {}
bool SWindow::OnMouseWheel(UINT, short, CPoint) { return false; }
bool SWindow::OnKeyDown(UINT, UINT, UINT) { return false; }

void SWindow::OnSetFocus()
{
    // The repaint comes before the event because a handler may delete this window.
    Invalidate();
    EventSetFocus evt(this);
    FireEvent(evt);
}

void SWindow::OnKillFocus()
{
    Invalidate();
    EventKillFocus evt(this);
    FireEvent(evt);
}

void SWindow::OnStateChanged(DWORD, DWORD) {}
void SWindow::OnSize(CSize) {}
void SWindow::OnShowWindow(bool) {}
void SWindow::OnDestroy() {}
void SWindow::OnInitFinished(const pugi::xml_node&) {}

} // namespace SOUI
