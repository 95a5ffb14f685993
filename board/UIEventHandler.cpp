/*
 * Connects window messages, toolkit events and menu commands to the playback, hotkey and
 * user-sound objects, and acts as the view through which playback reaches the progress bar, slider
 * and buttons. Start finds the controls, builds the shown tabs, then installs the filter and
 * hotkeys; TearDown removes these and drops control pointers. Hotkey presses and the building of
 * hidden tabs both come back through the message queue to FilterMessage. buildCounts_ records
 * which tabs have been built, and a rebuild replaces a tab's buttons, so a playing mark on one of
 * them is forgotten first.
 */
#include "board/UIEventHandler.h"

#include "board/BoardLog.h"
#include "board/HotkeyLabel.h"
#include "board/IBoardListener.h"
#include "board/IContextMenu.h"
#include "board/IDeviceKeyLoader.h"
#include "board/MoodItemTemplate.h"
#include "board/SoundBoardState.h"
#include "board/UserSounds.h"
#include "controls/Jt6Button.h"
#include "platform/core/WindowHandles.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SProgress.h"
#include "platform/ui/SSliderBar.h"
#include "platform/ui/STabCtrl.h"

using namespace SOUI;

namespace {

// These names must match the main window's layout. A control that is not found gives a null
// pointer, and the code that uses it is skipped.
constexpr std::string_view kBoardRootName = "moodwnd";
constexpr std::string_view kProgressName = "progress_mood_play";
constexpr std::string_view kSwitchName = "chk_enable_hotkey";
constexpr std::string_view kSliderName = "slider_mood_volume";
constexpr std::string_view kTabsName = "moodwndtab";
constexpr std::string_view kUserViewName = "mood_mine";

// The tab (index into the catalogue's categories, or the user tab's) that
// holds `id`, or -1.
int TabOf(int id)
{
    if (IsUserSoundId(id))
        return static_cast<int>(CUIEventHandler::kUserTabIndex);
    const auto categories = SoundCatalogue::Categories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const SoundCategory& c = categories[i];
        // The range is half open: a category with firstId 3600 and 100 entries holds 3600 to 3699,
        // and 3700 is outside it.
        if (id >= c.firstId && id < c.firstId + static_cast<int>(c.entries.size()))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// The later members take their references from services_, as the parameter has been moved from by
// then. services_ must therefore stay declared before playback_, hotkeys_ and userTab_.
CUIEventHandler::CUIEventHandler(std::string_view layoutName, SoundBoardState& state, BoardServices services)
    : state_(state),
      services_(std::move(services)),
      playback_(state, *this, services_.prompt, services_.clock, services_.makePlayer),
      hotkeys_(state, services_.hotkeyDialog, services_.tips),
      layoutName_(layoutName),
      userTab_(
          std::make_unique<CUserSoundTab>(state, services_.prompt, [this](bool show) { AfterUserSoundsChanged(show); }))
{}

// TearDown may already have run in the window's close path; a second call finds filterInstalled_
// false and the pointers cleared.
CUIEventHandler::~CUIEventHandler() { TearDown(); }

bool CUIEventHandler::FilterMessage(const MSG& msg)
{
    switch (msg.message) {
    case kBuildTabsMessage:
        // A zero mainHwnd_ means Start has not run, so a message posted to no window is not
        // mistaken for the board's own.
        if (msg.hwnd != mainHwnd_ || mainHwnd_ == 0)
            return false;
        BuildRemainingTabs();
        return true;
    case CUserSoundTab::kImportMessage:
        if (msg.hwnd != mainHwnd_ || mainHwnd_ == 0)
            return false;
        userTab_->Collect();
        return true;
    case WM_KEYDOWN:
        // With the switch off, Space is not consumed and goes on to whichever control would
        // normally get it.
        if (msg.wParam == VK_SPACE && hotkeys_.Enabled()) {
            playback_.StopSound();
            return true;
        }
        return false;
    case WM_HOTKEY: {
        // The id travels in wParam, as the sink made in Start packs it.
        const int id = static_cast<int>(LOWORD(msg.wParam));
        if (!BoardHotkeys::IsSoundId(id))
            return false;
        playback_.PlaySoundById(id);
        return true;
    }
    default: return false;
    }
}

bool CUIEventHandler::OnBoardEvent(EventArgs& evt)
{
    // Nothing is handled before Start has set host_, nor for a sender that belongs to another host
    // window.
    if (!host_ || !evt.Sender() || evt.Sender()->GetHostWnd() != host_)
        return false;
    const int id = evt.IdFrom();
    switch (evt.GetID()) {
    case EventCmd::EventID:
        // The stop button (5101) and the switch (5102) lie just above the playable range that ends
        // at 5099, so the order of these tests does not matter for them.
        if ((id >= kFirstPlayableId && id <= kLastPlayableId) || IsUserSoundId(id)) {
            playback_.PlaySoundById(id);
            return true;
        }
        if (id == kAddButtonId) {
            userTab_->ChooseFiles();
            return true;
        }
        if (id == kStopButtonId) {
            playback_.StopSound();
            return true;
        }
        return false;
    case EventSwndStateChanged::EventID: {
        const auto& changed = static_cast<const EventSwndStateChanged&>(evt);
        if (id != kHotkeySwitchId || !changed.CheckState(WndState_Check))
            return false;
        // While the code itself sets the check, the event is consumed but must not change the
        // setting; only a change made by the user gets through to SetHotkeysEnabled.
        if (!syncingSwitch_)
            SetHotkeysEnabled((changed.dwNewState & WndState_Check) ? 1 : 0);
        return true;
    }
    case EventSliderPos::EventID:
        if (id != kVolumeSliderId)
            return false;
        playback_.SetVolume(static_cast<const EventSliderPos&>(evt).nPos);
        return true;
    default: return false;
    }
}

void CUIEventHandler::Start(SHostWnd& host)
{
    host_ = &host;
    mainHwnd_ = host.GetHwnd();
    // The user tab needs the window before Collect is called further down.
    userTab_->SetMainWindow(mainHwnd_);
    boardRoot_ = host.FindChildByName(kBoardRootName);
    if (!boardRoot_)
        JT6_BOARD_ERROR("the main window has no board (" + std::string(kBoardRootName) + ")");

    if (boardRoot_) {
        SApplication* app = SApplication::Instance();
        // A failed read is only logged; the buttons are then placed with what layout_ holds.
        if (!app || !ReadMoodItemLayout(*app, layoutName_, layout_))
            JT6_BOARD_ERROR("the layout " + layoutName_
                            + " gives no grid for the sound buttons; the default grid is used");
        BuildShownTabs();
        // Selecting a tab makes its view visible, and BuildShownTabs then fills it if it has no
        // buttons yet. The handler returns false so that the event is not reported as consumed.
        if (SWindow* tabs = boardRoot_->FindChildByName(kTabsName))
            tabs->SubscribeEvent(EventTabSelChanged::EventID, [this](EventArgs&) {
                BuildShownTabs();
                return false;
            });
        // Queued behind the show of the window, so it is handled once the
        // loop runs; a lost post leaves each tab to be built when first shown.
        if (!PostMessage(mainHwnd_, kBuildTabsMessage))
            JT6_BOARD_ERROR("the hidden tabs are built when they are first shown");
        progress_ = host.FindChildByName<SProgress>(kProgressName);
    }
    // progress_ has to be set by now, because playback reaches the bar only through this class's
    // view methods, which do nothing while it is null. This runs without a board as well.
    playback_.RestoreProgress();
    // Files imported before the window existed.
    userTab_->Collect();

    if (boardRoot_) {
        if (SWindow* sw = host.FindChildByName(kSwitchName)) {
            // Setting the check can raise the same state event as a click, so the flag is held
            // around it. The setting is the source here and the control just follows it.
            syncingSwitch_ = true;
            sw->SetCheck(hotkeys_.Enabled());
            syncingSwitch_ = false;
        }
        if (SApplication* app = SApplication::Instance()) {
            app->AddMessageFilter(this);
            filterInstalled_ = true;
        }
        if (services_.makeHotkeys) {
            // The sink captures a copy of the window handle and not this object. A press is only
            // posted, and the sound is started later by FilterMessage in the message loop.
            const HWND hwnd = mainHwnd_;
            hotkeyService_ = services_.makeHotkeys([hwnd](int id, uint32_t modifiers, uint32_t virtualKey) {
                // A hotkey after the main window is gone has nowhere to go.
                static_cast<void>(PostMessage(hwnd, WM_HOTKEY, static_cast<WPARAM>(id),
                                              MAKELPARAM(static_cast<int>(modifiers), static_cast<int>(virtualKey))));
            });
            // The service must be attached before RegisterAll, which needs it to register with the
            // desktop. hotkeys_ gets a plain pointer; hotkeyService_ keeps the ownership.
            hotkeys_.Attach(hotkeyService_.get());
        }
        if (hotkeys_.Enabled())
            hotkeys_.RegisterAll();
    }
}

void CUIEventHandler::TearDown()
{
    if (filterInstalled_) {
        if (SApplication* app = SApplication::Instance())
            app->RemoveMessageFilter(this);
        filterInstalled_ = false;
    }
    // Detach first, then destroy: the other order would leave hotkeys_ holding a pointer to a
    // deleted service.
    hotkeys_.Attach(nullptr);
    hotkeyService_.reset();
    userTab_->SetMainWindow(0);
    // host_ is kept, so the view methods called after this point check IsWindow before they use
    // it.
    progress_ = nullptr;
    boardRoot_ = nullptr;
}

void CUIEventHandler::OnCommand(unsigned id, unsigned code)
{
    if (code != 0)
        return;
    // Assign and remove use contextId_, which is nonzero only while OnContextMenu runs its menu,
    // so their commands must arrive before that call returns. The other commands use
    // menuButtonId_, which keeps the last button after the menu has closed.
    if (id == kCmdAssignHotkey)
        AssignHotkey(contextId_);
    else if (id == kCmdRemoveHotkey)
        RemoveHotkey(contextId_);
    else if (id == CUserSoundTab::kCmdAddSound)
        userTab_->ChooseFiles();
    else if (id == CUserSoundTab::kCmdRename)
        userTab_->Rename(menuButtonId_);
    else if (id == CUserSoundTab::kCmdRemove)
        userTab_->Remove(menuButtonId_);
    else if (id >= kCmdLoadKeyA && id <= kCmdLoadKeyC) {
        // A user sound needs its device clip prepared first; if that fails, nothing is loaded.
        // Built-in sounds skip this step.
        if (IsUserSoundId(menuButtonId_) && !userTab_->PrepareDeviceClip(menuButtonId_))
            return;
        // Device keys count from 1: command 101 gives 101 - 100 + 1 = 2, the second key.
        services_.keyLoader.LoadSoundIntoKey(menuButtonId_, static_cast<int>(id - kCmdLoadKeyA + 1));
    }
}

bool CUIEventHandler::OnTimer(UINT_PTR id)
{
    if (id != static_cast<UINT_PTR>(PlaybackController::kProgressTimerId))
        return false;
    return playback_.AdvanceProgress();
}

void CUIEventHandler::SetHotkeysEnabled(int on)
{
    // The state is compared before and after the call, so the listener hears of real changes only
    // and not of a repeated setting.
    const bool before = hotkeys_.Enabled();
    hotkeys_.SetEnabled(on);
    if (listener_ && hotkeys_.Enabled() != before)
        listener_->OnHotkeysEnabledChanged(hotkeys_.Enabled());
}

void CUIEventHandler::SetHotkeySwitch(bool on)
{
    SWindow* control = host_ && boardRoot_ ? host_->FindChildByName(kSwitchName) : nullptr;
    if (control) {
        syncingSwitch_ = true;
        control->SetCheck(on);
        syncingSwitch_ = false;
    }
    // The setting is changed directly and not through the control's event, which the flag has
    // silenced. It therefore changes once, and also when the layout has no switch.
    SetHotkeysEnabled(on ? 1 : 0);
}

void CUIEventHandler::SetListener(IBoardListener* listener)
{
    // Both places need the pointer: switch changes are reported from here, playback's own from the
    // controller.
    listener_ = listener;
    playback_.SetListener(listener);
}

void CUIEventHandler::AssignHotkey(int id)
{
    // A cancelled or refused assignment returns false and leaves the buttons alone; otherwise the
    // label on the button has to be built anew.
    if (hotkeys_.Assign(id))
        AfterHotkeyEdit(id);
}

void CUIEventHandler::RemoveHotkey(int id)
{
    if (hotkeys_.Remove(id))
        AfterHotkeyEdit(id);
}

void CUIEventHandler::AfterHotkeyEdit(int id)
{
    // The rebuilt tab's buttons start unmarked; a mark in another tab stays,
    // so its button loses the playing look when its sound ends.
    const int marked = playback_.MarkedButton();
    // Tabs are compared, not ids, since the rebuild replaces the buttons of the whole tab. An edit
    // of one sound thus also drops the mark of another sound playing in the same tab.
    if (marked != 0 && TabOf(marked) == TabOf(id))
        playback_.ForgetMarkedButton();
    RebuildTabOf(id);
}

// The mark is forgotten before the rebuild destroys its button. The tab is rebuilt only if it was
// built before; an unbuilt one reads the current list when it is first shown.
void CUIEventHandler::AfterUserSoundsChanged(bool show)
{
    const int marked = playback_.MarkedButton();
    if (marked != 0 && IsUserSoundId(marked))
        playback_.ForgetMarkedButton();
    if (IsTabBuilt(kUserTabIndex))
        BuildTab(kUserTabIndex);
    // Files being added are shown where they go (selecting the tab builds it).
    STabCtrl* tabs = show && boardRoot_ ? boardRoot_->FindChildByName<STabCtrl>(kTabsName) : nullptr;
    if (tabs && !tabs->SetCurSel(static_cast<int>(kUserTabIndex)))
        JT6_BOARD_ERROR("the tab of the user's sounds could not be shown");
    // A removed sound's hotkey goes, a kept one stays registered.
    if (hotkeys_.Enabled()) {
        // All registrations are dropped before the list is registered again, so that a sound no
        // longer in it leaves none behind.
        hotkeys_.UnregisterAll();
        hotkeys_.RegisterAll();
    }
}

void CUIEventHandler::RebuildTabOf(int id)
{
    const int tab = TabOf(id);
    if (tab >= 0 && IsTabBuilt(static_cast<std::size_t>(tab)))
        BuildTab(static_cast<std::size_t>(tab));
}

void CUIEventHandler::EnsureTabBuilt(std::size_t tabIndex)
{
    if (!IsTabBuilt(tabIndex))
        BuildTab(tabIndex);
}

void CUIEventHandler::BuildRemainingTabs()
{
    // The bound is inclusive because the user tab's index, 5, comes right after the last catalogue
    // category.
    for (std::size_t i = 0; i <= kUserTabIndex; ++i)
        EnsureTabBuilt(i);
}

// Builds without asking whether the tab exists already; EnsureTabBuilt and RebuildTabOf make that
// decision. If the view is not in the layout, no count is raised and the tab still passes for
// unbuilt, so a later call tries again.
void CUIEventHandler::BuildTab(std::size_t tabIndex)
{
    const auto categories = SoundCatalogue::Categories();
    if (boardRoot_ && tabIndex == kUserTabIndex) {
        if (SWindow* view = boardRoot_->FindChildByName(kUserViewName)) {
            // Two menu handlers are passed: one for the sound buttons and one for the tab itself.
            userTab_->Build(
                *view, layout_, [this](EventArgs& e) { return OnContextMenu(e); },
                [this](EventArgs& e) { return OnUserTabMenu(e); });
            ++buildCounts_[kUserTabIndex];
        }
        return;
    }
    if (!boardRoot_ || tabIndex >= categories.size())
        return;
    const SoundCategory& category = categories[tabIndex];
    if (SWindow* view = boardRoot_->FindChildByName(category.scrollView))
        BuildCategory(*view, category.firstId, category);
}

void CUIEventHandler::BuildShownTabs()
{
    // The tab-change handler and Start both come here, and tabs already built are left as they
    // are, so switching back and forth costs only the lookups.
    if (!boardRoot_)
        return;
    const auto categories = SoundCatalogue::Categories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const SWindow* view = boardRoot_->FindChildByName(categories[i].scrollView);
        if (view && view->IsVisible(true))
            EnsureTabBuilt(i);
    }
    const SWindow* userView = boardRoot_->FindChildByName(kUserViewName);
    if (userView && userView->IsVisible(true))
        EnsureTabBuilt(kUserTabIndex);
}

void CUIEventHandler::BuildCategory(SWindow& view, int firstId, const SoundCategory& category)
{
    // Old items go first, otherwise a rebuild would add a second button with the same id.
    view.DestroyAllChildren();
    int placed = 0;
    for (std::size_t i = 0; i < category.entries.size(); ++i) {
        // The id follows the entry's index, while the grid slot follows the number placed. If the
        // second of three entries fails with firstId 3600, ids 3600 and 3602 take slots 0 and 1,
        // with no gap on the board.
        const int id = firstId + static_cast<int>(i);
        const std::string xml =
            FormatMoodItem(layout_, placed, id, category.entries[i].caption, HotkeyLabel(state_.hotkeys, id));
        const std::size_t before = view.GetChildrenCount();
        // Exactly one new child is required, because the item is then fetched at index `before`.
        if (!view.CreateChildren(xml) || view.GetChildrenCount() != before + 1) {
            JT6_BOARD_ERROR("the board item of sound " + std::to_string(id) + " could not be created");
            if (view.GetChildrenCount() > before)
                view.DestroyChild(view.GetChild(view.GetChildrenCount() - 1));
            continue;
        }
        SWindow* item = view.GetChild(before);
        if (SWindow* button = item->FindChildByID(id))
            button->SubscribeEvent(EventCtxMenu::EventID, [this](EventArgs& e) { return OnContextMenu(e); });
        ++placed;
    }
    // The items are laid out once, after the last has been created.
    view.UpdateChildrenPosition();

    // The count is raised here and not in BuildTab, so that a direct call to BuildCategory also
    // marks the tab as built.
    const int tab = TabOf(firstId);
    if (tab >= 0)
        ++buildCounts_[tab];
}

int CUIEventHandler::BuildCount(std::size_t tabIndex) const
{
    // An index past the last tab reads as never built and does not reach outside the array.
    return tabIndex < std::size(buildCounts_) ? buildCounts_[tabIndex] : 0;
}

bool CUIEventHandler::OnContextMenu(EventArgs& evt)
{
    auto& menuEvent = static_cast<EventCtxMenu&>(evt);
    const int id = evt.IdFrom();
    // Both ids are set before the menu runs, since its command may be handled while Run is still
    // active.
    contextId_ = id;
    menuButtonId_ = id;
    CPoint pt = menuEvent.pt;
    if (host_)
        host_->ClientToScreen(pt);
    // A code of 0 means that the sound has no hotkey, and this picks between the two menus of each
    // kind.
    const bool hasHotkey = state_.hotkeys.CodeOf(id) != 0;
    if (IsUserSoundId(id)) {
        const std::string_view menu = hasHotkey ? kUserMenuWithHotkey : kUserMenuWithoutHotkey;
        (void)services_.contextMenu.Run(menu, pt, mainHwnd_);
    } else if (BoardHotkeys::IsSoundId(id)) {
        const std::string_view menu = hasHotkey ? kMenuWithHotkey : kMenuWithoutHotkey;
        (void)services_.contextMenu.Run(menu, pt, mainHwnd_);
    }
    contextId_ = 0;
    // bCancel tells OnUserTabMenu, when it gets the same event from the button's parent, that a
    // menu has been shown already.
    menuEvent.bCancel = true;
    return true;
}

bool CUIEventHandler::OnUserTabMenu(EventArgs& evt)
{
    auto& menuEvent = static_cast<EventCtxMenu&>(evt);
    if (menuEvent.bCancel)
        return true; // a sound button's menu ran already
    CPoint pt = menuEvent.pt;
    if (host_)
        host_->ClientToScreen(pt);
    (void)services_.contextMenu.Run(kUserTabMenu, pt, mainHwnd_);
    menuEvent.bCancel = true;
    return true;
}

CJt6Button* CUIEventHandler::FindButton(int id) const
{
    // The window is checked as well as the pointer, because sounds can end after TearDown, when
    // host_ is still set.
    if (!host_ || !host_->IsWindow())
        return nullptr;
    return host_->FindChildByID<CJt6Button>(id);
}

bool CUIEventHandler::HasProgressBar() const { return progress_ != nullptr; }

void CUIEventHandler::SetProgressRange(int minimum, int maximum)
{
    if (progress_)
        progress_->SetRange(minimum, maximum);
}

// Without a bar the maximum and the value both read as 0, and the setters do nothing.
int CUIEventHandler::ProgressMaximum() const { return progress_ ? progress_->GetMax() : 0; }

int CUIEventHandler::ProgressValue() const { return progress_ ? progress_->GetValue() : 0; }

void CUIEventHandler::SetProgressValue(int value)
{
    if (progress_)
        progress_->SetValue(value);
}

bool CUIEventHandler::SetButtonPlaying(int id, bool playing)
{
    // A sound of a tab not built yet (a hotkey) gets its button built now,
    // after its playback has started, so that it shows as playing.
    const int tab = TabOf(id);
    // Only a start builds a missing tab. Clearing a mark in an unbuilt tab has no button to
    // change, so it returns false without creating any.
    if (playing && tab >= 0)
        EnsureTabBuilt(static_cast<std::size_t>(tab));
    CJt6Button* button = FindButton(id);
    if (!button)
        return false;
    button->SetPlaying(playing);
    return true;
}

void CUIEventHandler::SetTimer(int id, unsigned periodMs)
{
    // Without a live window the timer request is dropped. Ticks come back through OnTimer under
    // the same id.
    if (host_ && host_->IsWindow())
        host_->SetTimer(static_cast<UINT_PTR>(id), periodMs);
}

void CUIEventHandler::KillTimer(int id)
{
    if (host_ && host_->IsWindow())
        host_->KillTimer(static_cast<UINT_PTR>(id));
}

void CUIEventHandler::SetVolumeSlider(int volume)
{
    if (!host_ || !host_->IsWindow())
        return;
    if (SSliderBar* slider = host_->FindChildByName<SSliderBar>(kSliderName))
        slider->SetValue(volume);
}
