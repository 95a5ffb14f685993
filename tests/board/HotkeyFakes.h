#pragma once

#include "board/IContextMenu.h"
#include "board/IDeviceKeyLoader.h"
#include "board/IHotkeyDialog.h"
#include "board/ITipShower.h"
#include "platform/core/WindowHandles.h"
#include "platform/os/IGlobalHotkeys.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jt6test {

// The desktop's hotkey service: records registrations; combinations in
// `heldElsewhere` are refused as if another program held them. A desktop
// that decides itself binds the ids in `desktop` as given there.
class FakeHotkeyService final : public jt6os::IGlobalHotkeys {
public:
    struct Record {
        std::map<int, std::pair<uint32_t, uint32_t>> registered;
        std::vector<int> registerCalls;
        std::vector<int> unregisterCalls;
        std::set<std::pair<uint32_t, uint32_t>> heldElsewhere;
        std::map<int, jt6os::HotkeyCombination> desktop;
        jt6os::BindingListener listener;
        jt6os::HotkeySink sink;
    };
    explicit FakeHotkeyService(Record& r) : r_(r) {}
    bool Available() const override { return true; }
    bool Register(int id, uint32_t modifiers, uint32_t vk) override
    {
        r_.registerCalls.push_back(id);
        if (r_.registered.count(id) || r_.heldElsewhere.count({modifiers, vk}))
            return false;
        for (const auto& [other, combo] : r_.registered)
            if (combo == std::make_pair(modifiers, vk))
                return false;
        r_.registered[id] = {modifiers, vk};
        return true;
    }
    bool Unregister(int id) override
    {
        r_.unregisterCalls.push_back(id);
        return r_.registered.erase(id) > 0;
    }
    std::optional<jt6os::HotkeyCombination> DesktopBinding(int id) const override
    {
        const auto it = r_.desktop.find(id);
        return it == r_.desktop.end() ? std::nullopt : std::optional(it->second);
    }
    void SetBindingListener(jt6os::BindingListener listener) override { r_.listener = std::move(listener); }

private:
    Record& r_;
};

// The hotkey dialog: answers with `result` and `code`, records the preset.
class FakeHotkeyDialog final : public IHotkeyDialog {
public:
    int result = 1;
    HotkeyCode code = 0;
    std::vector<HotkeyCode> presets;
    // Runs while the dialog is "open" (to look at the registrations then).
    std::function<void()> whileOpen;
    int Run(HotkeyCode initial, HotkeyCode& chosen) override
    {
        presets.push_back(initial);
        if (whileOpen)
            whileOpen();
        if (result == 1)
            chosen = code;
        return result;
    }
};

class FakeTips final : public ITipShower {
public:
    std::vector<std::pair<int, std::string>> shown;
    void ShowTipAtButton(int id, std::string_view text) override { shown.emplace_back(id, std::string(text)); }
};

// A context menu that records what it was asked to run and "chooses" `choice`
// as the toolkit's menu does: WM_COMMAND to the owner before returning.
class FakeContextMenu final : public IContextMenu {
public:
    struct Run_ {
        std::string address;
        SOUI::CPoint pt;
        SOUI::HWND owner;
    };
    std::vector<Run_> runs;
    SOUI::UINT choice = 0;
    SOUI::UINT Run(std::string_view address, SOUI::CPoint pt, SOUI::HWND owner) override
    {
        runs.push_back({std::string(address), pt, owner});
        if (choice != 0)
            SOUI::SendMessage(owner, SOUI::WM_COMMAND, SOUI::MAKEWPARAM(choice, 0), 0);
        return choice;
    }
};

class FakeKeyLoader final : public IDeviceKeyLoader {
public:
    std::vector<std::pair<int, int>> loads;
    void LoadSoundIntoKey(int soundId, int keyNumber) override { loads.emplace_back(soundId, keyNumber); }
};

} // namespace jt6test
