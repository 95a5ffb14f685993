#include "platform/ui/SWindow.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <algorithm>

namespace SOUI {

namespace {
constexpr SColor kDefaultTextColor = RGBA(0, 0, 0);

bool ParseRect(std::string_view value, CRect& out)
{
    int v[4];
    int n = ParseIntList(value, v, 4);
    if (n == 1)
        out = {v[0], v[0], v[0], v[0]};
    else if (n == 2)
        out = {v[0], v[1], v[0], v[1]};
    else if (n == 4)
        out = {v[0], v[1], v[2], v[3]};
    else
        return false;
    return true;
}

void SetAttr(AttrList& list, std::string_view name, std::string_view value)
{
    for (auto& [k, v] : list)
        if (EqualsNoCase(k, name)) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

std::string_view TrimText(std::string_view s) { return text::Trim(s); }
} // namespace

SWindow::SWindow() = default;

SWindow::~SWindow()
{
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

std::unique_ptr<SWindow> SWindow::RemoveChild(SWindow* child)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child)
            continue;
        std::unique_ptr<SWindow> out = std::move(*it);
        children_.erase(it);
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
    pugi::xml_parse_result r =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!r) {
        SOUI_LOG_ERROR(std::string("markup is not well-formed: ") + r.description());
        return false;
    }
    return CreateChildren(doc);
}

bool SWindow::CreateChildren(const pugi::xml_node& node)
{
    bool allTaken = true;
    for (pugi::xml_node e : node.children())
        if (e.type() == pugi::node_element && !CreateChildFromXml(e))
            allTaken = false;
    return allTaken;
}

bool SWindow::CreateChildFromXml(const pugi::xml_node& element)
{
    SApplication* app = SApplication::Instance();
    std::unique_ptr<SWindow> child = app ? app->Factories().CreateWindow(element.name()) : nullptr;
    if (!child) {
        SOUI_LOG_ERROR(std::string("unknown window class in markup: ") + element.name());
        return false;
    }
    SWindow* raw = InsertChild(std::move(child));
    raw->InitFromXml(element);
    return true;
}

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

bool SWindow::InitFromXml(const pugi::xml_node& node)
{
    SApplication* app = SApplication::Instance();
    AttrList attrs;
    if (app)
        attrs = app->UiDef().ObjectDefaults(GetObjectClass(), app->Factories());
    // Priority: the element's attributes, then its style class, then the
    // object defaults of its class chain.
    std::string styleName;
    for (const auto& [k, v] : attrs)
        if (EqualsNoCase(k, "class"))
            styleName = v;
    if (pugi::xml_attribute cls = node.attribute("class"))
        styleName = cls.value();
    if (app && !styleName.empty())
        if (const AttrList* style = app->UiDef().GetStyle(styleName))
            for (const auto& [k, v] : *style)
                SetAttr(attrs, k, v);
    for (pugi::xml_attribute a : node.attributes())
        SetAttr(attrs, a.name(), a.value());

    std::string_view ctx = host_ ? std::string_view(host_->GetTranslationContext()) : std::string_view{};
    for (const auto& [k, v] : attrs) {
        if (EqualsNoCase(k, "class"))
            continue;
        std::string value = app ? app->UiDef().ResolveString(v) : v;
        if (app && EqualsNoCase(k, "tip"))
            value = app->Translate(ctx, value);
        if (!SetAttribute(k, value, true))
            userAttrs_.emplace_back(k, v);
    }
    std::string_view content = TrimText(node.child_value());
    if (!content.empty()) {
        std::string value = app ? app->UiDef().ResolveString(content) : std::string(content);
        text_ = app ? app->Translate(ctx, value) : value;
    }
    if (id_ == 0 && !name_.empty() && app)
        id_ = app->NamedIds().IdOf(name_);
    CreateChildren(node);
    OnInitFinished(node);
    RequestRelayout();
    return true;
}

const std::string* SWindow::GetUserAttribute(std::string_view name) const
{
    for (const auto& [k, v] : userAttrs_)
        if (EqualsNoCase(k, name))
            return &v;
    return nullptr;
}

bool SWindow::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    SApplication* app = SApplication::Instance();
    int n = 0;
    auto relayout = [&] {
        if (!loading)
            RequestRelayout();
        return true;
    };
    auto repaint = [&] {
        if (!loading)
            Invalidate();
        return true;
    };
    if (layout_.SetAttribute(name, value))
        return relayout();
    if (EqualsNoCase(name, "id")) {
        if (!text::ParseInt(value, n))
            return false;
        id_ = n;
        return true;
    }
    if (EqualsNoCase(name, "name")) {
        name_ = text::Trim(value);
        return true;
    }
    if (EqualsNoCase(name, "text")) {
        SetWindowText(value);
        return true;
    }
    if (EqualsNoCase(name, "tip")) {
        tip_ = value;
        return true;
    }
    if (EqualsNoCase(name, "skin")) {
        SSkinObjBase* skin = app ? app->UiDef().GetSkin(value) : nullptr;
        if (!skin && !text::Trim(value).empty()) {
            SOUI_LOG_ERROR("skin not in the skin table: " + std::string(value));
            return false;
        }
        skin_ = skin;
        return relayout() && repaint();
    }
    struct ColorAttr {
        const char* name;
        SColor* field;
    };
    const ColorAttr colors[] = {{"colorText", &colorText_[0]},     {"colorTextHover", &colorText_[1]},
                                {"colorTextPush", &colorText_[2]}, {"colorTextDisable", &colorText_[3]},
                                {"colorBkgnd", &colorBkgnd_},      {"colorBorder", &colorBorder_}};
    for (const ColorAttr& c : colors)
        if (EqualsNoCase(name, c.name)) {
            SColor color;
            bool ok = app ? app->UiDef().ResolveColor(value, color) : ParseColor(value, color);
            if (!ok)
                return false;
            *c.field = color;
            return repaint();
        }
    if (EqualsNoCase(name, "font")) {
        SFontDesc f = GetFont();
        ApplyFontModifiers(f, value);
        SetFont(f);
        return relayout();
    }
    if (EqualsNoCase(name, "align")) {
        int g = ParseGravity(value);
        if (g == GRAVITY_UNSET)
            return false;
        textMode_ = (textMode_ & ~unsigned(DT_CENTER | DT_RIGHT))
                    | (g == GRAVITY_CENTER ? unsigned(DT_CENTER)
                       : g == GRAVITY_FAR  ? unsigned(DT_RIGHT)
                                           : 0u);
        return repaint();
    }
    if (EqualsNoCase(name, "valign")) {
        int g = ParseGravity(value);
        if (g == GRAVITY_UNSET)
            return false;
        textMode_ = (textMode_ & ~unsigned(DT_VCENTER | DT_BOTTOM))
                    | (g == GRAVITY_CENTER ? unsigned(DT_VCENTER)
                       : g == GRAVITY_FAR  ? unsigned(DT_BOTTOM)
                                           : 0u);
        return repaint();
    }
    if (EqualsNoCase(name, "textMode")) {
        if (!text::ParseInt(value, n))
            return false;
        textMode_ = unsigned(n);
        return repaint();
    }
    if (EqualsNoCase(name, "show") || EqualsNoCase(name, "visible")) {
        SetVisible(text::ParseBool(value), !loading);
        return true;
    }
    if (EqualsNoCase(name, "display")) {
        display_ = text::ParseBool(value);
        return relayout();
    }
    if (EqualsNoCase(name, "enable")) {
        EnableWindow(text::ParseBool(value));
        return true;
    }
    if (EqualsNoCase(name, "focusable")) {
        focusable_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "drawFocusRect")) {
        drawFocusRect_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "msgTransparent")) {
        msgTransparent_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "alpha")) {
        if (!text::ParseInt(value, n) || n < 0 || n > 255)
            return false;
        alpha_ = std::uint8_t(n);
        return repaint();
    }
    if (EqualsNoCase(name, "margin"))
        return ParseRect(value, margin_) && relayout();
    if (EqualsNoCase(name, "margin-x") || EqualsNoCase(name, "margin-y")) {
        if (!text::ParseInt(value, n))
            return false;
        if (EqualsNoCase(name, "margin-x"))
            margin_.left = margin_.right = n;
        else
            margin_.top = margin_.bottom = n;
        return relayout();
    }
    if (EqualsNoCase(name, "padding") || EqualsNoCase(name, "inset"))
        return ParseRect(value, padding_) && relayout();
    if (EqualsNoCase(name, "layout")) {
        std::string v = text::ToLower(text::Trim(value));
        layoutKind_ = v == "hbox" ? LayoutKind::HBox : v == "vbox" ? LayoutKind::VBox : LayoutKind::Anchor;
        return relayout();
    }
    if (EqualsNoCase(name, "gravity")) {
        gravity_ = ParseGravity(value);
        return gravity_ != GRAVITY_UNSET && relayout();
    }
    if (EqualsNoCase(name, "class")) {
        if (!app)
            return false;
        const AttrList* style = app->UiDef().GetStyle(value);
        if (!style)
            return false;
        for (const auto& [k, v] : *style)
            SetAttribute(k, v, loading);
        return true;
    }
    if (EqualsNoCase(name, "checked")) {
        SetCheck(text::ParseBool(value));
        return true;
    }
    return SObject::SetAttribute(name, value, loading);
}

void SWindow::SetWindowText(std::string_view text)
{
    if (text_ == text)
        return;
    text_ = text;
    RequestRelayout();
    Invalidate();
}

DWORD SWindow::ModifyState(DWORD add, DWORD remove, bool repaint)
{
    DWORD old = state_;
    state_ = (state_ & ~remove) | add;
    if (state_ == old)
        return old;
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

void SWindow::Move(const CRect& rc)
{
    bool resized = rc.Size() != rect_.Size();
    rect_ = rc;
    if (resized)
        OnSize(rc.Size());
    UpdateChildrenPosition();
}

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
    if (IsFocused() && drawFocusRect_)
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
