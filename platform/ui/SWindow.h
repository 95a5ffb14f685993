#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SAccessible.h"
#include "platform/ui/SAttributeTable.h"
#include "platform/ui/SEvents.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SObject.h"
#include "platform/ui/SSkinObjBase.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SOUI {

class SHostWnd;

// A windowless control: a rectangle in its host window that lays out, hit
// tests, paints and takes input. Windows form a tree owned by the host; every
// rectangle and point is in the host's client coordinates.
//
// Attributes (beside the layout ones of SLayoutParam): "id", "name", "text"
// (or the element's text), "tip", "skin", "bkgndSkin"... (by subclasses),
// "colorBkgnd", "colorBorder", "colorText", "colorTextHover",
// "colorTextPush", "colorTextDisable", "font" (modifiers, see SFont.h),
// "align" (left/center/right), "valign" (top/middle/bottom), "textMode"
// (DT_ flags, hex with 0x), "show", "display" (0: a hidden window takes no
// room), "enable", "focusable", "drawFocusRect", "msgTransparent", "alpha",
// "margin" (non-client border, "l,t,r,b" or one value), "padding" / "inset"
// (space inside the client rectangle for text and children), "layout"
// (hbox/vbox), "gravity", "cursor", "cache", "class" (a style class of the UI
// definition, applied when the window is built from markup). SetAttribute
// reads them through its attribute table (SAttributeTable.h); each has a
// typed setter below. The setters of the colours, alignment, alpha, margin,
// padding, layout kind, gravity and flags store the value only: code that
// changes a shown window calls Invalidate() or RequestRelayout() as needed
// (SetAttribute does so by its table, and not while loading). SetWindowText,
// SetSkin, SetFont, SetVisible, EnableWindow and SetCheck repaint and lay out
// by themselves.
class SWindow : public SObject {
    SOUI_CLASS_NAME(SWindow, SObject, "window");

public:
    static constexpr SObjectType kObjectType = SObjectType::Window;
    SObjectType GetObjectType() const override { return kObjectType; }

    SWindow();
    ~SWindow() override;
    SWindow(const SWindow&) = delete;
    SWindow& operator=(const SWindow&) = delete;

    // --- identity
    int GetID() const { return id_; }
    void SetID(int id) { id_ = id; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    // --- tree
    SWindow* GetParent() const { return parent_; }
    SHostWnd* GetHostWnd() const { return host_; }
    // The handle of the host window, 0 when the window is not in one.
    HWND GetHostHwnd() const;
    std::size_t GetChildrenCount() const { return children_.size(); }
    SWindow* GetChild(std::size_t index) const;
    SWindow* GetPrevSibling() const;
    SWindow* GetNextSibling() const;
    // Appends `child` (or inserts it after `after`, a child of this window)
    // and returns it.
    SWindow* InsertChild(std::unique_ptr<SWindow> child, SWindow* after = nullptr);
    // Takes `child` out of the tree and hands it back.
    std::unique_ptr<SWindow> RemoveChild(SWindow* child);
    bool DestroyChild(SWindow* child);
    void DestroyAllChildren();
    // Builds children from markup (SMarkupReader): a fragment with one or
    // more elements, or the children of `node`. Returns false when the text
    // is not XML or an element names no registered window class (logged; the
    // others are built).
    [[nodiscard]] bool CreateChildren(std::string_view xml);
    [[nodiscard]] bool CreateChildren(const pugi::xml_node& node);

    // A descendant with this name (or id) that is of class T; nullptr when
    // there is none or it is of another class. depth -1 searches the whole
    // subtree, 1 only the children.
    template <class T = SWindow>
    T* FindChildByName(std::string_view name, int depth = -1) const
    {
        SWindow* w = FindChildByNameImpl(name, depth);
        return (w && w->IsClass(T::GetClassNameStatic())) ? static_cast<T*>(w) : nullptr;
    }
    template <class T = SWindow>
    T* FindChildByID(int id, int depth = -1) const
    {
        SWindow* w = FindChildByIDImpl(id, depth);
        return (w && w->IsClass(T::GetClassNameStatic())) ? static_cast<T*>(w) : nullptr;
    }
    // Untyped search that checks the class by markup name instead.
    SWindow* FindChildByName(std::string_view name, std::string_view className, int depth = -1) const;
    SWindow* FindChildByID(int id, std::string_view className, int depth = -1) const;

    // --- markup
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    // What an attribute table entry asks for once it took a value.
    void ApplyAttributeEffect(AttrEffect effect);
    // Builds this window from an element (SMarkupReader::InitWindow): object
    // defaults, the "class" style, the element's attributes, its text and its
    // children.
    void InitFromXml(const pugi::xml_node& node);
    // An attribute of the window's markup that no SetAttribute took.
    const std::string* GetUserAttribute(std::string_view name) const;

    // --- text
    const std::string& GetWindowText() const { return text_; }
    void SetWindowText(std::string_view text);
    const std::string& GetToolTipText() const { return tip_; }
    // A tip that is shown at the time changes with it.
    void SetToolTipText(std::string_view tip);

    // --- state
    DWORD GetState() const { return state_; }
    // Sets and clears state bits; raises EventSwndStateChanged and calls
    // OnStateChanged when the word changes. Returns the old state.
    DWORD ModifyState(DWORD add, DWORD remove, bool repaint = true);
    bool IsChecked() const { return (state_ & WndState_Check) != 0; }
    void SetCheck(bool checked);
    // Disabled itself, or (checkParent) by an ancestor.
    bool IsDisabled(bool checkParent = false) const;
    void EnableWindow(bool enable, bool updateChildren = false);
    bool IsVisible(bool checkParent = false) const;
    void SetVisible(bool visible, bool relayout = true);
    bool IsDisplay() const { return display_; }
    // Whether a hidden window keeps its room in the layout.
    void SetDisplay(bool display) { display_ = display; }
    bool IsFocusable() const { return focusable_; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    void SetDrawFocusRect(bool draw) { drawFocusRect_ = draw; }
    bool IsMsgTransparent() const { return msgTransparent_; }
    void SetMsgTransparent(bool transparent) { msgTransparent_ = transparent; }
    void SetFocus();
    void KillFocus();
    bool IsFocused() const;
    void SetCapture();
    void ReleaseCapture();

    // --- geometry
    CRect GetWindowRect() const { return rect_; }
    // The window rectangle less the "margin" border.
    CRect GetClientRect() const;
    // The client rectangle less "padding"; children and text go here.
    CRect GetContentRect() const;
    const CRect& GetPadding() const { return padding_; }
    void SetPadding(const CRect& padding) { padding_ = padding; }
    const CRect& GetMargin() const { return margin_; }
    void SetMargin(const CRect& margin) { margin_ = margin; }
    // Places the window; lays out its children when its size changed.
    void Move(const CRect& rc);
    SLayoutParam& GetLayoutParam() { return layout_; }
    const SLayoutParam& GetLayoutParam() const { return layout_; }
    LayoutKind GetLayoutKind() const { return layoutKind_; }
    void SetLayoutKind(LayoutKind kind) { layoutKind_ = kind; }
    int GetGravity() const { return gravity_; }
    // Where hbox and vbox children sit across the axis (Gravity).
    void SetGravity(int gravity) { gravity_ = gravity; }
    // The size this window wants for its content; wid and hei are the space
    // the parent offers (-1 for unbounded). The default takes the larger of
    // the skin size and the text size plus padding, or the children's extent.
    virtual CSize GetDesiredSize(int wid, int hei);
    // Lays out the children again now (Move calls it too). Windows that
    // place their children their own way (scrolling views) override it.
    virtual void UpdateChildrenPosition();
    // Asks the host to lay out again before the next paint.
    void RequestRelayout();
    // The topmost visible, enabled-or-not window at `pt` in this subtree
    // that takes messages, or nullptr when pt is outside.
    virtual SWindow* SwndFromPoint(CPoint pt);

    // --- painting
    void Invalidate();
    void InvalidateRect(const CRect& rc);
    // Paints this window and its children (the host calls this).
    void Draw(IRenderTarget& rt);
    SSkinObjBase* GetSkin() const { return skin_; }
    void SetSkin(SSkinObjBase* skin);
    const SFontDesc& GetFont() const;
    void SetFont(const SFontDesc& font);
    SColor GetTextColor() const;
    // The text colour of a state: 0 normal, 1 hover, 2 pressed, 3 disabled
    // (an invalid colour falls back to the normal one).
    void SetTextColor(SColor color, int state = 0) { colorText_[state & 3] = color; }
    SColor GetBkgndColor() const { return colorBkgnd_; }
    void SetBkgndColor(SColor color) { colorBkgnd_ = color; }
    void SetBorderColor(SColor color) { colorBorder_ = color; }
    unsigned GetTextMode() const { return textMode_; }
    void SetTextMode(unsigned mode) { textMode_ = mode; }
    // The horizontal and vertical text alignment of the text mode, as a
    // gravity (near, center, far).
    void SetTextAlign(int gravity);
    void SetTextVAlign(int gravity);
    std::uint8_t GetAlpha() const { return alpha_; }
    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }

    // --- events
    // Raises `evt`: the window's subscribers for its id see it first, then the
    // host window. Returns whether someone handled it.
    bool FireEvent(EventArgs& evt);
    // Calls `handler` for events with this id raised by this window. Returns
    // a subscription id for UnsubscribeEvent.
    int SubscribeEvent(int eventId, EventHandler handler);
    [[nodiscard]] bool UnsubscribeEvent(int subscriptionId);

    // Sends a toolkit message to this window; mouse and key messages carry
    // host client coordinates and Windows virtual keys like window messages.
    LRESULT SSendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, bool* handled = nullptr);

    // Called by the host when the window leaves the tree.
    void OnDestroyFromHost();

    // --- accessibility: what the backend tells screen readers
    virtual AccessibleRole GetAccessibleRole() const { return AccessibleRole::None; }
    // The text, else the tip.
    virtual std::string GetAccessibleName() const;
    // The value and range of a control that has one (false otherwise).
    virtual bool GetAccessibleValue(AccessibleValue&) const { return false; }
    // Sets the value as the user would, events included; false without one.
    virtual bool SetAccessibleValue(int) { return false; }
    // The default action (press, toggle, choose): what Space does to the
    // focused control. Returns whether the control took it.
    virtual bool DoAccessibleAction();
    // Items of a control (the tabs of a tab control), with their names,
    // selection, rectangles and actions; none by default.
    virtual int GetAccessibleItemCount() const { return 0; }
    virtual std::string GetAccessibleItemName(int) const { return {}; }
    virtual bool IsAccessibleItemSelected(int) const { return false; }
    virtual CRect GetAccessibleItemRect(int) const { return {}; }
    virtual bool DoAccessibleItemAction(int) { return false; }
    // Expires when the window is destroyed (for the backend's proxies).
    std::weak_ptr<char> GetLifeToken() const { return alive_; }

protected:
    // Message dispatch: maps input messages to the named handlers below and
    // returns whether the message was handled. Override to take messages of
    // one's own; pass the rest to the base.
    virtual bool ProcessSwndMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Named handlers. The defaults give the window behaviour of every control:
    // pressing takes the focus (if focusable) and the capture and sets the
    // pressed bit, raising EventLButtonDown; releasing clears them, raises
    // EventLButtonUp and, inside the window, EventCmd (windows with a name or
    // id only). A right release raises EventCtxMenu.
    virtual void OnPaint(IRenderTarget& rt);
    virtual void OnLButtonDown(UINT flags, CPoint pt);
    virtual void OnLButtonUp(UINT flags, CPoint pt);
    virtual void OnLButtonDblClk(UINT flags, CPoint pt);
    virtual void OnRButtonDown(UINT flags, CPoint pt);
    virtual void OnRButtonUp(UINT flags, CPoint pt);
    virtual void OnMouseMove(UINT flags, CPoint pt);
    virtual void OnMouseHover(UINT flags, CPoint pt);
    virtual void OnMouseLeave();
    // Returns whether the wheel was used; unused wheels go to the parent.
    virtual bool OnMouseWheel(UINT flags, short delta, CPoint pt);
    // Returns whether the key was used; unused keys go to the parent.
    virtual bool OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnStateChanged(DWORD oldState, DWORD newState);
    virtual void OnSize(CSize size);
    virtual void OnShowWindow(bool show);
    virtual void OnDestroy();
    // Builds one child element of this window's markup; returns true when
    // it was taken. The default creates a window of the element's class.
    // Controls with child elements of their own (pages, items) override it.
    virtual bool CreateChildFromXml(const pugi::xml_node& element);
    // Called once the window and its children are built from markup.
    virtual void OnInitFinished(const pugi::xml_node& node);

    // Painting helpers of the default OnPaint.
    void DrawBackground(IRenderTarget& rt);
    virtual void DrawText(IRenderTarget& rt, std::string_view text, const CRect& rc, unsigned format);
    virtual void DrawFocus(IRenderTarget& rt);
    // Where the text goes; by default the content rectangle.
    virtual CRect GetTextRect() const;
    // The text colour for a state word.
    SColor TextColorForState(DWORD state) const;
    bool IsDrawFocusRect() const { return drawFocusRect_; }
    // Paints the children after the window itself.
    virtual void DrawChildren(IRenderTarget& rt);

private:
    friend class SHostWnd;
    friend class SMarkupReader;
    SWindow* FindChildByNameImpl(std::string_view name, int depth) const;
    SWindow* FindChildByIDImpl(int id, int depth) const;
    void AttachToHost(SHostWnd* host);

    struct Subscription {
        int id;
        int eventId;
        EventHandler handler;
    };

    SWindow* parent_ = nullptr;
    SHostWnd* host_ = nullptr;
    std::vector<std::unique_ptr<SWindow>> children_;
    int id_ = 0;
    std::string name_;
    std::string text_;
    std::string tip_;
    std::vector<std::pair<std::string, std::string>> userAttrs_;
    DWORD state_ = WndState_Normal;
    bool visible_ = true;
    bool display_ = true;
    bool focusable_ = false;
    bool drawFocusRect_ = true;
    bool msgTransparent_ = false;
    bool hasFont_ = false;
    CRect rect_;
    CRect margin_;
    CRect padding_;
    SLayoutParam layout_;
    LayoutKind layoutKind_ = LayoutKind::Anchor;
    int gravity_ = GRAVITY_UNSET;
    SSkinObjBase* skin_ = nullptr;
    SFontDesc font_;
    SColor colorText_[4];
    SColor colorBkgnd_;
    SColor colorBorder_;
    unsigned textMode_ = DT_LEFT | DT_TOP | DT_SINGLELINE;
    std::uint8_t alpha_ = 255;
    std::vector<Subscription> subscriptions_;
    // Expires when the window is destroyed, so code that raised an event can
    // tell whether a handler destroyed the window.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    int nextSubscription_ = 1;
};

} // namespace SOUI
