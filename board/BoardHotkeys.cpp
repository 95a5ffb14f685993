/*
 * Keeps the hotkeys registered with the attached service in step with the codes in the shared
 * board state. While the switch is on, an edit copies the desktop's codes, withdraws all
 * registrations, changes the state, registers the stored set again and reports the labels that
 * differ from the copy. The desktop's codes are read anew after a registration pass and after a
 * change the service announces. RegisterAll does not consult the switch; that is left to its
 * caller.
 */
#include "board/BoardHotkeys.h"

#include "board/BoardSettings.h"
#include "board/HotkeyLabel.h"
#include "board/IHotkeyDialog.h"
#include "board/ITipShower.h"
#include "board/SoundBoardState.h"
#include "platform/os/IGlobalHotkeys.h"

namespace {

constexpr int kDialogOk = 1;

} // namespace

BoardHotkeys::BoardHotkeys(SoundBoardState& state, IHotkeyDialog& dialog, ITipShower& tips)
    : state_(state), dialog_(dialog), tips_(tips)
{}

// Detaching also clears the service's listener, which holds a pointer to this object.
BoardHotkeys::~BoardHotkeys() { Attach(nullptr); }

void BoardHotkeys::Attach(jt6os::IGlobalHotkeys* service)
{
    // Must run while service_ is still the old service, which holds these registrations. The new
    // one gets none until RegisterAll or an edit.
    UnregisterAll();
    if (service_)
        service_->SetBindingListener({});
    service_ = service;
    if (service_)
        service_->SetBindingListener([this](int id) { OnDesktopBinding(id); });
}

std::string BoardHotkeys::Label(int id) const
{
    const HotkeyCode code = state_.hotkeys.CodeOf(id);
    const auto desktop = desktopCodes_.find(id);
    return HotkeyText(code == 0 || desktop == desktopCodes_.end() ? code : desktop->second);
}

bool BoardHotkeys::Enabled() const { return state_.enableHotKey != 0; }

void BoardHotkeys::RegisterAll()
{
    const DesktopCodes before = desktopCodes_;
    RegisterStored();
    ShowLabelChanges(before, 0);
}

void BoardHotkeys::RegisterStored()
{
    if (!service_)
        return;
    for (const auto& [id, code] : state_.hotkeys) {
        if (code == 0 || registered_.count(id))
            continue;
        if (service_->Register(id, HotkeyModifiers(code), HotkeyVirtualKey(code)))
            registered_.insert(id);
    }
    ReadDesktopCodes();
}

void BoardHotkeys::UnregisterAll()
{
    if (service_) {
        // A hotkey the service cannot release leaves nothing to undo here.
        for (const int id : registered_)
            static_cast<void>(service_->Unregister(id));
    }
    registered_.clear();
    desktopCodes_.clear();
}

void BoardHotkeys::ReadDesktopCodes()
{
    desktopCodes_.clear();
    for (const auto& [id, code] : state_.hotkeys) {
        // No answer leaves the id out, and its label shows the stored code. An answer without a
        // key stores 0, which makes the label empty. Modifiers 2 with key 0x74 store 0x20074.
        if (const auto desktop = code != 0 ? service_->DesktopBinding(id) : std::nullopt)
            desktopCodes_[id] = desktop->virtualKey != 0 ? MakeHotkeyCode(desktop->modifiers, desktop->virtualKey) : 0;
    }
}

void BoardHotkeys::ShowLabelChanges(const DesktopCodes& before, int skip) const
{
    if (!labelListener_)
        return;
    std::set<int> changed;
    for (const auto& [id, code] : before) {
        const auto now = desktopCodes_.find(id);
        if (now == desktopCodes_.end() || now->second != code)
            changed.insert(id);
    }
    for (const auto& [id, code] : desktopCodes_) {
        if (!before.count(id))
            changed.insert(id);
    }
    changed.erase(skip);
    for (const int id : changed)
        labelListener_(id);
}

void BoardHotkeys::OnDesktopBinding(int id)
{
    // Announcements that arrive while the registrations are withdrawn are dropped here.
    if (!service_ || !registered_.count(id))
        return;
    const DesktopCodes before = desktopCodes_;
    ReadDesktopCodes();
    ShowLabelChanges(before, 0);
    const auto was = before.find(id);
    const auto now = desktopCodes_.find(id);
    // An entry that vanished only updates the label, and a repeated announcement of the same
    // binding shows no second tip.
    if (now != desktopCodes_.end() && (was == before.end() || was->second != now->second))
        tips_.ShowTipAtButton(id, kCodeTakenTip);
}

void BoardHotkeys::SetEnabled(int on)
{
    const bool wasOn = Enabled();
    const DesktopCodes before = desktopCodes_;
    // Only a crossing between zero and nonzero touches the registrations: going from 1 to 2 just
    // stores and writes the new value.
    if (wasOn && on == 0)
        UnregisterAll();
    state_.enableHotKey = on;
    if (!wasOn && on != 0)
        RegisterStored();
    ShowLabelChanges(before, 0);
    // A write that fails is logged; the switch still acts for this run.
    (void)WriteHotkeySwitchSetting(state_);
}

bool BoardHotkeys::Assign(int id)
{
    if (!IsSoundId(id))
        return false;
    const bool on = Enabled();
    const DesktopCodes before = desktopCodes_;
    if (on)
        UnregisterAll();

    bool applied = false;
    HotkeyCode chosen = 0;
    if (dialog_.Run(state_.hotkeys.CodeOf(id), chosen) == kDialogOk) {
        // CodeInUse is false for 0, so an empty choice passes on to SetHotkeyCode, which removes
        // the entry.
        if (state_.hotkeys.CodeInUse(chosen, id)) {
            tips_.ShowTipAtButton(id, kCodeTakenTip);
        } else {
            SetHotkeyCode(state_, id, chosen);
            applied = true;
        }
    }

    // Runs after Cancel and a refusal too, since every registration was withdrawn before the
    // dialog opened.
    if (on)
        RegisterStored();
    // The desktop refuses the new combination, or fires the sound on another.
    if (applied && on && chosen != 0 && service_ && service_->Available()
        && (!registered_.count(id) || desktopCodes_.count(id)))
        tips_.ShowTipAtButton(id, kCodeTakenTip);
    ShowLabelChanges(before, applied ? id : 0);
    return applied;
}

bool BoardHotkeys::Remove(int id)
{
    if (!IsSoundId(id))
        return false;
    const bool on = Enabled();
    const DesktopCodes before = desktopCodes_;
    if (on)
        UnregisterAll();
    RemoveHotkeyCode(state_, id);
    if (on)
        RegisterStored();
    // The id itself is left out of the report, even when its label changed.
    ShowLabelChanges(before, id);
    return true;
}
