#pragma once

#include "board/AudioPlayerFactory.h"
#include "board/BoardHotkeys.h"
#include "board/IBoardView.h"
#include "board/MoodItemLayout.h"
#include "board/PlaybackController.h"
#include "board/SoundCatalogue.h"
#include "board/UserSoundTab.h"
#include "platform/os/IGlobalHotkeys.h"
#include "platform/ui/IMessageFilter.h"
#include "platform/ui/SEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class IBoardListener;
class IBoardPrompt;
class IContextMenu;
class IDeviceKeyLoader;
class IHotkeyDialog;
class ITipShower;
class IUserSoundDialogs;
namespace SOUI {
class IClock;
class CJt6Button;
class SHostWnd;
class SProgress;
class SWindow;
} // namespace SOUI

// Makes the desktop's hotkey service with a sink for pressed hotkeys.
using HotkeyServiceFactory = std::function<std::unique_ptr<jt6os::IGlobalHotkeys>(jt6os::HotkeySink)>;

// What the board needs from the rest of the program. The references are
// borrowed and must outlive the board controller.
struct BoardServices {
    IBoardPrompt& prompt;
    IHotkeyDialog& hotkeyDialog;
    ITipShower& tips;
    IContextMenu& contextMenu;
    IDeviceKeyLoader& keyLoader;
    const SOUI::IClock& clock;
    AudioPlayerFactory makePlayer;
    // Empty: no global hotkeys (the switch still works as a setting).
    HotkeyServiceFactory makeHotkeys;
};

// The board controller of the main window: it builds the five tabs of
// built-in sound buttons and the user's "My sounds" (CUserSoundTab, the
// sixth) inside the main window's layout, routes the board's clicks, slider
// moves, switch changes, context menus and menu commands, plays the sounds
// (PlaybackController) and owns the board's global hotkeys (BoardHotkeys).
// As a message filter of the UI loop it plays a sound for WM_HOTKEY with a
// sound's id and stops it for Space while the hotkey switch is on.
//
// Start builds only the tab that is visible; the others are built once the
// loop gets to kBuildTabsMessage, which Start posts to the main window, or
// earlier when one is first shown or a sound of one plays. Every tab comes out
// the same whenever it is built; the hotkeys of all sounds are registered at
// start either way.
//
// Life: constructed with the main window, Start once the window exists,
// then events, commands and timers, TearDown first in the window's close
// path. UI thread only.
class CUIEventHandler : public SOUI::IMessageFilter, private IBoardView {
public:
    static constexpr int kStopButtonId = 5101;
    static constexpr int kHotkeySwitchId = 5102;
    static constexpr int kVolumeSliderId = 3325;
    static constexpr int kFirstPlayableId = 3500;
    static constexpr int kLastPlayableId = 5099;
    static constexpr unsigned kCmdAssignHotkey = 5222;
    static constexpr unsigned kCmdRemoveHotkey = 5223;
    static constexpr unsigned kCmdLoadKeyA = 100;
    static constexpr unsigned kCmdLoadKeyC = 102;
    static constexpr std::string_view kMenuWithoutHotkey = "smenu:menu_mood_hotkey";
    static constexpr std::string_view kMenuWithHotkey = "smenu:menu_mood_hotkey2";
    // Posted by Start to the main window: builds the tabs not built yet.
    static constexpr SOUI::UINT kBuildTabsMessage = SOUI::WM_APP + 0x22;
    // The index of "My sounds", after the catalogue's five.
    static constexpr std::size_t kUserTabIndex = 5;
    static constexpr std::string_view kUserMenuWithoutHotkey = "smenu:menu_mood_diy";
    static constexpr std::string_view kUserMenuWithHotkey = "smenu:menu_mood_diy2";
    static constexpr std::string_view kUserTabMenu = "smenu:menu_mood_add";

    // `layoutName` is the main window's layout ("LAYOUT:XML_MAINWND"), read
    // for the grid of the sound buttons. `state` is the process's board record.
    CUIEventHandler(std::string_view layoutName, SoundBoardState& state, BoardServices services);
    ~CUIEventHandler() override;
    CUIEventHandler(const CUIEventHandler&) = delete;
    CUIEventHandler& operator=(const CUIEventHandler&) = delete;

    // The message filter: WM_KEYDOWN Space with the switch on stops the
    // sound; WM_HOTKEY with an id in 3600..4499 or of a user sound plays it.
    // Returns whether the message was consumed. kBuildTabsMessage for the
    // main window builds the remaining tabs and is consumed, and so is the
    // user tab's kImportMessage.
    virtual bool FilterMessage(const SOUI::MSG& msg);
    // A toolkit event of the main window: clicks on sound buttons (play) and
    // the stop button, the hotkey switch, the volume slider. Events of
    // windows outside the main window are not handled.
    virtual bool OnBoardEvent(SOUI::EventArgs& evt);

    bool PreTranslateMessage(SOUI::MSG* msg) override { return msg && FilterMessage(*msg); }

    // Board start: reads the grid, builds the visible tab (and posts
    // kBuildTabsMessage for the others), picks up the progress of
    // a sound that plays, sets the switch, installs the message filter,
    // registers the hotkeys when the switch is on and sets the volume slider.
    void Start(SOUI::SHostWnd& host);
    // Board end, before the main window goes: removes the filter and the
    // hotkey registrations.
    void TearDown();
    // WM_COMMAND of the main window; only notification code 0 is acted on.
    void OnCommand(unsigned id, unsigned code);
    // WM_TIMER of the main window; true for the progress timer when the
    // board has a progress bar.
    bool OnTimer(SOUI::UINT_PTR id);

    // Operations of the context menu's commands, also for the shell's tests.
    void SetHotkeysEnabled(int on);
    // The switch turned from elsewhere (another program): the control follows.
    void SetHotkeySwitch(bool on);
    // Told of playback, volume and switch changes (borrowed; nullptr: nobody).
    void SetListener(IBoardListener* listener);
    void AssignHotkey(int id);
    void RemoveHotkey(int id);
    // Adding files to "My sounds", for app/ (the --add option, dropped files,
    // the remote-control interface). Usable from construction on.
    IUserSounds& UserSounds() { return *userTab_; }
    // The tab itself: its dialogs (the shell's; borrowed) and, for tests,
    // the import function, both before the first file is added.
    CUserSoundTab& UserTab() { return *userTab_; }

    // Builds the tab's buttons again from the catalogue (the user tab from
    // the record's list); the tab is chosen by the id's range. An id in no tab, or of a tab not built yet (it gets the
    // current labels when it is built), rebuilds nothing.
    void RebuildTabOf(int id);
    // Builds the tab with index `tabIndex` into the catalogue's categories
    // unless it is built already.
    void EnsureTabBuilt(std::size_t tabIndex);
    // Builds every tab not built yet.
    void BuildRemainingTabs();
    bool IsTabBuilt(std::size_t tabIndex) const { return BuildCount(tabIndex) > 0; }
    // Destroys every item of `view` and creates one item per entry, ids from
    // `firstId`, placed by the grid.
    void BuildCategory(SOUI::SWindow& view, int firstId, const SoundCategory& category);

    // The button whose context menu is open (0 when none is) and the one
    // whose menu was opened last.
    int ContextId() const { return contextId_; }
    int MenuButtonId() const { return menuButtonId_; }
    const MoodItemLayout& ItemLayout() const { return layout_; }
    const BoardHotkeys& Hotkeys() const { return hotkeys_; }
    PlaybackController& Playback() { return playback_; }
    // How many times each tab was built (tests see which tab a change rebuilt).
    int BuildCount(std::size_t tabIndex) const;

private:
    bool OnContextMenu(SOUI::EventArgs& evt);
    bool OnUserTabMenu(SOUI::EventArgs& evt);
    // After the user sounds changed: their tab again (brought up with `show`,
    // when files are being added), the hotkeys registered again.
    void AfterUserSoundsChanged(bool show);
    // Builds the tabs whose scroll views are shown and not built yet.
    void BuildShownTabs();
    void BuildTab(std::size_t tabIndex);
    void AfterHotkeyEdit(int id);
    [[nodiscard]] SOUI::CJt6Button* FindButton(int id) const;
    void OnHotkeyPressed(int id, uint32_t modifiers, uint32_t virtualKey);

    // IBoardView on the main window.
    bool HasProgressBar() const override;
    void SetProgressRange(int minimum, int maximum) override;
    int ProgressMaximum() const override;
    int ProgressValue() const override;
    void SetProgressValue(int value) override;
    [[nodiscard]] bool SetButtonPlaying(int id, bool playing) override;
    void SetTimer(int id, unsigned periodMs) override;
    void KillTimer(int id) override;
    void SetVolumeSlider(int volume) override;

    SoundBoardState& state_;
    BoardServices services_;
    PlaybackController playback_;
    BoardHotkeys hotkeys_;
    std::unique_ptr<jt6os::IGlobalHotkeys> hotkeyService_;

    SOUI::HWND mainHwnd_ = 0;
    SOUI::SHostWnd* host_ = nullptr;
    std::string layoutName_;
    int contextId_ = 0;
    int menuButtonId_ = 0;
    MoodItemLayout layout_;
    SOUI::SWindow* boardRoot_ = nullptr;
    SOUI::SProgress* progress_ = nullptr;
    IBoardListener* listener_ = nullptr;
    bool filterInstalled_ = false;
    bool syncingSwitch_ = false;
    int buildCounts_[kUserTabIndex + 1] = {};
    std::unique_ptr<CUserSoundTab> userTab_;
};
