#pragma once

#include "board/HotkeyAssignments.h"
#include "board/UserSoundList.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

class IHotkeyDialog;
class ITipShower;
struct SoundBoardState;
namespace jt6os {
class IGlobalHotkeys;
}

// The board's global hotkeys: the switch, the registrations with the desktop
// and the edits of the assignments from a sound button's context menu.
//
// While the switch is on and a hotkey service is attached, every assignment
// with a nonzero code is registered under its sound's id; a combination the
// desktop refuses (another program holds it, no X11 session) is left
// unregistered without a message and keeps its label. Where the desktop
// keeps the program's shortcuts in its own settings, it has the last word:
// a sound's label shows the combination the desktop fires it on, or nothing
// when the desktop binds it to none. A hotkey set through the dialog that
// the service refuses, or that the desktop binds otherwise, and a hotkey the
// desktop binds anew later, is reported with the conflict tip above its
// button. Every edit runs with all registrations withdrawn and registers the
// stored set again afterwards. UI thread only.
class BoardHotkeys {
public:
    // Ids whose hotkeys play a sound and can be edited: the built-in sounds'
    // range and the user sounds' (IsUserSoundId).
    static constexpr int kFirstSoundId = 3600;
    static constexpr int kLastSoundId = 4499;
    static constexpr std::string_view kCodeTakenTip = "热键已经被其他特效占用，设置热键失败！";

    static constexpr bool IsSoundId(int id) { return (id >= kFirstSoundId && id <= kLastSoundId) || IsUserSoundId(id); }

    // All three are borrowed and must outlive this object.
    BoardHotkeys(SoundBoardState& state, IHotkeyDialog& dialog, ITipShower& tips);
    ~BoardHotkeys();
    BoardHotkeys(const BoardHotkeys&) = delete;
    BoardHotkeys& operator=(const BoardHotkeys&) = delete;

    // The service registrations go to (borrowed; nullptr: none). Withdraws
    // what is registered with the service attached before.
    void Attach(jt6os::IGlobalHotkeys* service);

    // The text under the button of `id`: what the desktop binds to it where
    // the desktop decides, else the accelerator text of its code.
    std::string Label(int id) const;
    // Told of every id whose Label changed, except the id an Assign that
    // returns true applied (its caller shows that one).
    void SetLabelListener(std::function<void(int id)> listener) { labelListener_ = std::move(listener); }

    bool Enabled() const;
    // Registers every assignment with a nonzero code, in ascending id, that
    // is not registered yet.
    void RegisterAll();
    // Withdraws every registration this object made; the labels show the
    // codes again (the label listener is not told).
    void UnregisterAll();
    // Ids registered with the service right now.
    const std::set<int>& Registered() const { return registered_; }

    // The switch: withdraws the registrations when it goes off, registers
    // when it comes on, and writes "EnableHotKey".
    void SetEnabled(int on);

    // Opens the hotkey dialog for `id`, preset with its code. After OK, a code
    // that another sound holds is refused with a tip above the button and
    // changes nothing; any other code (0 removes) is stored and saved.
    // Returns whether a code was applied, so the caller shows the new label;
    // false after Cancel, a refusal, or an id outside the sounds.
    [[nodiscard]] bool Assign(int id);
    // Removes the hotkey of `id` (saved when it had one). Returns false only
    // for an id outside the sounds.
    [[nodiscard]] bool Remove(int id);

private:
    using DesktopCodes = std::map<int, HotkeyCode>;

    void RegisterStored();
    // Reads what the service's desktop binds to every assigned id.
    void ReadDesktopCodes();
    void ShowLabelChanges(const DesktopCodes& before, int skip) const;
    void OnDesktopBinding(int id);

    SoundBoardState& state_;
    IHotkeyDialog& dialog_;
    ITipShower& tips_;
    jt6os::IGlobalHotkeys* service_ = nullptr;
    std::set<int> registered_;
    // Ids the desktop binds otherwise than their code (0: to nothing).
    DesktopCodes desktopCodes_;
    std::function<void(int id)> labelListener_;
};
