#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SGeometry.h"

#include <functional>
#include <string>
#include <string_view>

namespace SOUI {

class SWindow;

// Event ids of the toolkit's events.
enum EventId : int {
    EVT_LBUTTONDOWN = 9100,
    EVT_LBUTTONUP = 9101,
    EVT_STATECHANGED = 8106,
    EVT_CMD = 10000,
    EVT_CTXMENU = 10001,
    EVT_SETFOCUS = 10002,
    EVT_KILLFOCUS = 10003,
};

// An event raised by a control. It travels to the sender's subscribers and
// then to its host window; `handled` stops it.
class EventArgs {
public:
    EventArgs(SWindow* sender, int id, std::string_view name);
    virtual ~EventArgs() = default;

    int GetID() const { return id_; }
    std::string_view GetName() const { return name_; }
    SWindow* Sender() const { return sender_; }
    // The sender's id and name at the time the event was raised.
    int IdFrom() const { return idFrom_; }
    const std::string& NameFrom() const { return nameFrom_; }

    bool handled = false;

private:
    SWindow* sender_;
    int id_;
    std::string_view name_;
    int idFrom_;
    std::string nameFrom_;
};

// A click: a left press and release inside a control with a name or an id.
class EventCmd : public EventArgs {
public:
    static constexpr int EventID = EVT_CMD;
    static constexpr std::string_view EventName = "on_command";
    explicit EventCmd(SWindow* sender) : EventArgs(sender, EventID, EventName) {}
};

// A right click; `pt` is the click point in host client coordinates.
class EventCtxMenu : public EventArgs {
public:
    static constexpr int EventID = EVT_CTXMENU;
    static constexpr std::string_view EventName = "on_conext_menu";
    EventCtxMenu(SWindow* sender, CPoint p) : EventArgs(sender, EventID, EventName), pt(p) {}
    CPoint pt;
    // Set by a handler that opened a menu, so the right click goes no further.
    bool bCancel = false;
};

// A change of the state bits (SWindow::ModifyState).
class EventSwndStateChanged : public EventArgs {
public:
    static constexpr int EventID = EVT_STATECHANGED;
    static constexpr std::string_view EventName = "on_state_changed";
    EventSwndStateChanged(SWindow* sender, DWORD oldState, DWORD newState)
        : EventArgs(sender, EventID, EventName), dwOldState(oldState), dwNewState(newState)
    {}
    DWORD dwOldState;
    DWORD dwNewState;
    // Whether the bits in `mask` differ between the old and the new state.
    bool CheckState(DWORD mask) const { return ((dwOldState ^ dwNewState) & mask) != 0; }
};

class EventLButtonDown : public EventArgs {
public:
    static constexpr int EventID = EVT_LBUTTONDOWN;
    static constexpr std::string_view EventName = "on_lbutton_down";
    EventLButtonDown(SWindow* sender, CPoint p) : EventArgs(sender, EventID, EventName), pt(p) {}
    CPoint pt;
};

class EventLButtonUp : public EventArgs {
public:
    static constexpr int EventID = EVT_LBUTTONUP;
    static constexpr std::string_view EventName = "on_lbutton_up";
    EventLButtonUp(SWindow* sender, CPoint p) : EventArgs(sender, EventID, EventName), pt(p) {}
    CPoint pt;
};

class EventSetFocus : public EventArgs {
public:
    static constexpr int EventID = EVT_SETFOCUS;
    static constexpr std::string_view EventName = "on_set_focus";
    explicit EventSetFocus(SWindow* sender) : EventArgs(sender, EventID, EventName) {}
};

class EventKillFocus : public EventArgs {
public:
    static constexpr int EventID = EVT_KILLFOCUS;
    static constexpr std::string_view EventName = "on_kill_focus";
    explicit EventKillFocus(SWindow* sender) : EventArgs(sender, EventID, EventName) {}
};

// The events of the stock controls.

// A selection that moved from `nOldSel` to `nNewSel` (-1: none), raised as
// event `Id` named `Name`.
template <int Id, const std::string_view& Name>
class TEventSelChanged : public EventArgs {
public:
    static constexpr int EventID = Id;
    static constexpr std::string_view EventName = Name;
    TEventSelChanged(SWindow* sender, int oldSel, int newSel)
        : EventArgs(sender, EventID, EventName), nOldSel(oldSel), nNewSel(newSel)
    {}
    int nOldSel;
    int nNewSel;
};

inline constexpr std::string_view kListBoxSelChangedName = "on_listbox_sel_changed";
inline constexpr std::string_view kTabSelChangedName = "on_tab_sel_changed";
// The user changed a list box's selection.
using EventLBSelChanged = TEventSelChanged<17100, kListBoxSelChangedName>;
// A tab control's selected page changed.
using EventTabSelChanged = TEventSelChanged<17300, kTabSelChangedName>;

// The user picked another item of a combo box; `nCurSel` is the item.
class EventCBSelChange : public EventArgs {
public:
    static constexpr int EventID = 17200;
    static constexpr std::string_view EventName = "on_combobox_sel_change";
    EventCBSelChange(SWindow* sender, int sel) : EventArgs(sender, EventID, EventName), nCurSel(sel) {}
    int nCurSel;
};

// The user moved a slider; `nPos` is the new value.
class EventSliderPos : public EventArgs {
public:
    static constexpr int EventID = 17000;
    static constexpr std::string_view EventName = "on_slider_pos";
    EventSliderPos(SWindow* sender, int pos) : EventArgs(sender, EventID, EventName), nPos(pos) {}
    int nPos;
};

// The user moved a stand-alone scroll bar to `nPos`.
class EventScroll : public EventArgs {
public:
    static constexpr int EventID = 17400;
    static constexpr std::string_view EventName = "on_scroll";
    EventScroll(SWindow* sender, int pos, bool vertical)
        : EventArgs(sender, EventID, EventName), nPos(pos), bVertical(vertical)
    {}
    int nPos;
    bool bVertical;
};

// A subscriber; returns true when it handled the event.
using EventHandler = std::function<bool(EventArgs&)>;

} // namespace SOUI
