/*
 * Builds the tree of accessible objects that Qt hands to screen readers for a host window whose
 * controls are SWindows rather than QWidgets. SetAccessibleHost stores the host's address on the
 * widget, Factory reads it back when Qt asks for that widget's object, and the host object then
 * makes the objects of controls and tabs on demand through Node. Those objects read their answers
 * from the live window at each call and guard their raw pointer with its life token, since an
 * object can outlast its window. Child lists are rebuilt per request; what is kept is the identity
 * of the objects.
 */
#include "platform/ui/qt/QtAccessible.h"

#include "platform/ui/SHostWnd.h"
#include "platform/ui/SWindow.h"
#include "platform/ui/qt/QtRenderTarget.h"

#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QAccessible>
#include <QtGui/QWindow>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>
#include <vector>

namespace SOUI::qt {

namespace {

constexpr const char* kHostProperty = "jt6_host_wnd";

// The host's address travels as an integer in a dynamic property. An object without the property
// gives an invalid QVariant and so nullptr, which is how Factory tells host widgets from other
// objects.
SHostWnd* HostOf(const QObject* object)
{
    const QVariant v = object ? object->property(kHostProperty) : QVariant();
    return v.isValid() ? reinterpret_cast<SHostWnd*>(v.value<quintptr>()) : nullptr;
}

// The exposed controls under `w`: those with a role, and for the others
// their exposed descendants, in markup order. Hidden windows are skipped.
void ExposedChildren(const SWindow& w, std::vector<SWindow*>& out)
{
    for (std::size_t i = 0; i < w.GetChildrenCount(); ++i) {
        SWindow* c = w.GetChild(i);
        // Skipping before the role test drops the whole subtree, so a visible control inside a
        // hidden panel is not listed either.
        if (!c->IsVisible())
            continue;
        if (c->GetAccessibleRole() != AccessibleRole::None)
            out.push_back(c);
        else
            ExposedChildren(*c, out);
    }
}

QAccessible::Role QtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::ProgressBar: return QAccessible::ProgressBar;
    case AccessibleRole::PageTabList: return QAccessible::PageTabList;
    case AccessibleRole::None: break;
    }
    return QAccessible::NoRole;
}

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Declared ahead because the two classes use each other: the methods of ControlAccessible that
// call into the host are defined below HostAccessible.
class HostAccessible;

// One control, or one item (tab) of a control, as an accessible object.
class ControlAccessible final : public QAccessibleInterface,
                                public QAccessibleActionInterface,
                                public QAccessibleValueInterface {
public:
    // An `item` of -1 stands for the control itself, 0 and up for one of its items. The life token
    // is held weakly, so this object does not keep the window alive.
    ControlAccessible(HostAccessible& host, SWindow& wnd, int item)
        : host_(host), wnd_(&wnd), life_(wnd.GetLifeToken()), item_(item)
    {}

    // The one way to the window for the methods here: once the token has expired the raw pointer
    // dangles, so callers must test for nullptr before using it.
    SWindow* Window() const { return life_.expired() ? nullptr : wnd_; }
    int Item() const { return item_; }

    bool isValid() const override;
    // The controls have no QObject to offer, so Qt can't find these objects by object; they are
    // registered and looked up by id in HostAccessible::Node.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    // Must agree with child(), which numbers the items first and the exposed child controls after
    // them.
    int childCount() const override { return int(Children().size()) + ItemCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The casts matter: each base sits at its own offset in the object, and the void* result
        // loses the type. The value interface is offered just for a live control that reports a
        // value, so a reader does not see a value on a plain button or on a tab.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        AccessibleValue v;
        if (type == QAccessible::ValueInterface && Window() && item_ < 0 && Window()->GetAccessibleValue(v))
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    // --- actions
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // --- value
    QVariant currentValue() const override { return Value().current; }
    void setCurrentValue(const QVariant& value) override
    {
        if (SWindow* w = Window())
            (void)w->SetAccessibleValue(value.toInt());
    }
    QVariant maximumValue() const override { return Value().max; }
    QVariant minimumValue() const override { return Value().min; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // A destroyed window, or one without a value, leaves the default AccessibleValue.
    AccessibleValue Value() const
    {
        AccessibleValue v;
        if (SWindow* w = Window())
            (void)w->GetAccessibleValue(v);
        return v;
    }
    // An item has neither items nor children of its own, which ends the tree at the tabs.
    int ItemCount() const
    {
        SWindow* w = Window();
        return (w && item_ < 0) ? w->GetAccessibleItemCount() : 0;
    }
    std::vector<SWindow*> Children() const
    {
        std::vector<SWindow*> out;
        if (SWindow* w = Window(); w && item_ < 0)
            ExposedChildren(*w, out);
        return out;
    }

    HostAccessible& host_;
    SWindow* wnd_;
    std::weak_ptr<char> life_;
    int item_;
};

// The host widget: the window (or dialog) whose children are the controls.
class HostAccessible final : public QAccessibleWidget {
public:
    HostAccessible(QWidget* widget, SHostWnd& host)
        : QAccessibleWidget(widget, host.IsDialog() ? QAccessible::Dialog : QAccessible::Window), host_(host)
    {}
    // The node objects hold a reference to this host, so they must not outlive it. Deleting by id
    // also removes them from Qt's registry.
    ~HostAccessible() override
    {
        for (const auto& [key, id] : nodes_)
            QAccessible::deleteAccessibleInterface(id);
    }

    SHostWnd& Host() const { return host_; }
    QWidget* HostWidget() const { return widget(); }

    // The object of `wnd` (or of its item), made on first use; nullptr for
    // no window.
    QAccessibleInterface* Node(SWindow* wnd, int item = -1)
    {
        if (!wnd)
            return nullptr;
        const auto key = std::make_pair(wnd, item);
        // A screen reader compares objects by identity, so repeated requests for a control must
        // give the same object. The cast is sound because nodes_ holds just the ids registered
        // below.
        if (auto it = nodes_.find(key); it != nodes_.end()) {
            auto* node = static_cast<ControlAccessible*>(QAccessible::accessibleInterface(it->second));
            // A window made where a destroyed one was gets an object of its own.
            if (node && node->Window() == wnd)
                return node;
            // The old object's token has expired although the address matches, so it is dropped
            // before a new one takes the key.
            QAccessible::deleteAccessibleInterface(it->second);
            nodes_.erase(it);
        }
        auto* node = new ControlAccessible(*this, *wnd, item);
        // Registration hands the object to Qt; from here on it is freed through its id, here or in
        // the destructor.
        nodes_[key] = QAccessible::registerAccessibleInterface(node);
        return node;
    }

    // The exposed ancestor of `wnd` as an object, or this window.
    QAccessibleInterface* ParentOf(const SWindow& wnd)
    {
        // Mirrors ExposedChildren: controls without a role are passed over on the way up as they
        // are on the way down, so parent and child links agree.
        for (SWindow* p = wnd.GetParent(); p; p = p->GetParent())
            if (p->GetAccessibleRole() != AccessibleRole::None)
                return Node(p);
        return this;
    }

    std::vector<SWindow*> TopChildren() const
    {
        std::vector<SWindow*> out;
        ExposedChildren(host_.GetRoot(), out);
        return out;
    }

    int childCount() const override { return int(TopChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<SWindow*> c = TopChildren();
        // Qt's interface is const, but Node may have to create and record the object.
        return index >= 0 && index < int(c.size()) ? const_cast<HostAccessible*>(this)->Node(c[std::size_t(index)])
                                                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<SWindow*> c = TopChildren();
        for (std::size_t i = 0; i < c.size(); ++i)
            if (const_cast<HostAccessible*>(this)->Node(c[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // Without a focused window Node gets nullptr and returns nullptr, which tells Qt that no
        // child has the focus.
        return const_cast<HostAccessible*>(this)->Node(host_.GetFocus());
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return FromUtf8(host_.GetTitle());
        return QAccessibleWidget::text(t);
    }

private:
    SHostWnd& host_;
    std::map<std::pair<SWindow*, int>, QAccessible::Id> nodes_;
};

bool ControlAccessible::isValid() const { return Window() && host_.isValid(); }

QWindow* ControlAccessible::window() const { return host_.HostWidget()->windowHandle(); }

QAccessibleInterface* ControlAccessible::parent() const
{
    SWindow* w = Window();
    if (!w)
        return nullptr;
    // A tab's parent is the object of its own control, the same window with item -1.
    return item_ >= 0 ? host_.Node(w) : host_.ParentOf(*w);
}

QAccessibleInterface* ControlAccessible::child(int index) const
{
    SWindow* w = Window();
    const int items = ItemCount();
    if (!w || index < 0)
        return nullptr;
    // Items come first. With 3 tabs and 2 exposed controls, indexes 0 to 2 are the tabs, 3 and 4
    // give `at` 0 and 1, and 5 is out of range and gives nullptr.
    if (index < items)
        return host_.Node(w, index);
    const std::vector<SWindow*> c = Children();
    const std::size_t at = std::size_t(index - items);
    return at < c.size() ? host_.Node(c[at]) : nullptr;
}

int ControlAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Comparing pointers works because Node returns the recorded object for a window that is still
    // alive.
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

QAccessibleInterface* ControlAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QString ControlAccessible::text(QAccessible::Text t) const
{
    SWindow* w = Window();
    if (!w)
        return {};
    switch (t) {
    case QAccessible::Name: return FromUtf8(item_ >= 0 ? w->GetAccessibleItemName(item_) : w->GetAccessibleName());
    case QAccessible::Description:
        // A tip that says more than the name.
        return item_ < 0 && w->GetToolTipText() != w->GetAccessibleName() ? FromUtf8(w->GetToolTipText()) : QString();
    case QAccessible::Value: {
        AccessibleValue v;
        return item_ < 0 && w->GetAccessibleValue(v) ? QString::number(v.current) : QString();
    }
    default: return {};
    }
}

QRect ControlAccessible::rect() const
{
    SWindow* w = Window();
    if (!w)
        return {};
    // The window's rectangle is relative to the host widget while Qt expects screen coordinates,
    // so the corner is mapped and the size kept.
    const QRect local = ToQRect(item_ >= 0 ? w->GetAccessibleItemRect(item_) : w->GetWindowRect());
    return QRect(host_.HostWidget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ControlAccessible::role() const
{
    SWindow* w = Window();
    if (!w)
        return QAccessible::NoRole;
    return item_ >= 0 ? QAccessible::PageTab : QtRole(w->GetAccessibleRole());
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State s;
    SWindow* w = Window();
    if (!w) {
        // A destroyed window reports just this flag; the queries below would need the window.
        s.invalid = true;
        return s;
    }
    if (item_ >= 0) {
        s.selectable = true;
        s.selected = w->IsAccessibleItemSelected(item_);
        return s;
    }
    const DWORD state = w->GetState();
    s.disabled = w->IsDisabled(true);
    s.invisible = !w->IsVisible(true);
    s.focusable = w->IsFocusable();
    s.focused = host_.Host().GetFocus() == w;
    s.pressed = (state & WndState_PushDown) != 0;
    s.hotTracked = (state & WndState_Hover) != 0;
    const AccessibleRole role = w->GetAccessibleRole();
    // Checkable is limited to these two roles, so that a reader does not announce other controls
    // as unchecked.
    if (role == AccessibleRole::CheckBox || role == AccessibleRole::RadioButton) {
        s.checkable = true;
        s.checked = (state & WndState_Check) != 0;
    }
    return s;
}

QStringList ControlAccessible::actionNames() const
{
    SWindow* w = Window();
    // Progress bars and sliders offer no action; a slider is moved through setCurrentValue
    // instead. The tests on item_ let a tab fall through to the press action whatever its
    // control's role.
    if (!w || (item_ < 0 && w->GetAccessibleRole() == AccessibleRole::ProgressBar))
        return {};
    if (item_ < 0 && w->GetAccessibleRole() == AccessibleRole::Slider)
        return {};
    if (item_ < 0 && w->GetAccessibleRole() == AccessibleRole::CheckBox)
        return {toggleAction()};
    return {pressAction()};
}

void ControlAccessible::doAction(const QString& name)
{
    // Accepts just the names actionNames() gives now, so a destroyed window, whose list is empty,
    // stops here too.
    if (!actionNames().contains(name))
        return;
    // After the bus call returns: the action may run a modal loop (a menu,
    // a dialog) that must not hold the screen reader's call.
    SWindow* w = Window();
    std::weak_ptr<char> life = life_;
    const int item = item_;
    // The lambda copies what it needs instead of `this`, since this object may be deleted before
    // the timer fires. With the host widget as context Qt drops the call if that widget dies
    // first, and the token is tested again because the control may go in between.
    QTimer::singleShot(0, host_.HostWidget(), [w, life, item] {
        if (life.expired())
            return;
        if (item >= 0)
            (void)w->DoAccessibleItemAction(item);
        else
            (void)w->DoAccessibleAction();
    });
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    SHostWnd* host = HostOf(object);
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning nullptr lets Qt try its other factories, so ordinary widgets keep their standard
    // objects.
    return host && widget ? new HostAccessible(widget, *host) : nullptr;
}

} // namespace

void SetAccessibleHost(QWidget& widget, SHostWnd& host)
{
    // The static makes the installation happen once, while the property is set on each call. Call
    // this before anything asks for the widget's accessible object: Qt caches the one it made
    // first.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kHostProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&host)));
}

void NotifyAccessibleFocus(QWidget& widget, SWindow* wnd)
{
    if (!QAccessible::isActive() || !wnd)
        return;
    // The query runs Factory if the widget has no object yet. The dynamic_cast yields nullptr for
    // a widget not marked by SetAccessibleHost, and then nothing is announced.
    auto* host = dynamic_cast<HostAccessible*>(QAccessible::queryAccessibleInterface(&widget));
    QAccessibleInterface* node = host ? host->Node(wnd) : nullptr;
    if (!node)
        return;
    QAccessibleEvent event(node, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace SOUI::qt
