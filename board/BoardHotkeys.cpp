#include "board/BoardHotkeys.h"

#include "board/BoardSettings.h"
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

BoardHotkeys::~BoardHotkeys() { UnregisterAll(); }

void BoardHotkeys::Attach(jt6os::IGlobalHotkeys* service)
{
    UnregisterAll();
    service_ = service;
}

bool BoardHotkeys::Enabled() const { return state_.enableHotKey != 0; }

void BoardHotkeys::RegisterAll()
{
    if (!service_)
        return;
    for (const auto& [id, code] : state_.hotkeys) {
        if (code == 0 || registered_.count(id))
            continue;
        if (service_->Register(id, HotkeyModifiers(code), HotkeyVirtualKey(code)))
            registered_.insert(id);
    }
}

void BoardHotkeys::UnregisterAll()
{
    if (service_) {
        for (const int id : registered_)
            service_->Unregister(id);
    }
    registered_.clear();
}

void BoardHotkeys::SetEnabled(int on)
{
    const bool wasOn = Enabled();
    if (wasOn && on == 0)
        UnregisterAll();
    state_.enableHotKey = on;
    if (!wasOn && on != 0)
        RegisterAll();
    // A write that fails is logged; the switch still acts for this run.
    (void)WriteHotkeySwitchSetting(state_);
}

bool BoardHotkeys::Assign(int id)
{
    if (!IsSoundId(id))
        return false;
    const bool on = Enabled();
    if (on)
        UnregisterAll();

    bool applied = false;
    HotkeyCode chosen = 0;
    if (dialog_.Run(state_.hotkeys.CodeOf(id), chosen) == kDialogOk) {
        if (state_.hotkeys.CodeInUse(chosen, id)) {
            tips_.ShowTipAtButton(id, kCodeTakenTip);
        } else {
            SetHotkeyCode(state_, id, chosen);
            applied = true;
        }
    }

    if (on)
        RegisterAll();
    return applied;
}

bool BoardHotkeys::Remove(int id)
{
    if (!IsSoundId(id))
        return false;
    const bool on = Enabled();
    if (on)
        UnregisterAll();
    RemoveHotkeyCode(state_, id);
    if (on)
        RegisterAll();
    return true;
}
