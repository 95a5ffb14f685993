#pragma once

#include "board/IUserSounds.h"
#include "board/UserSoundImporter.h"
#include "platform/core/Messages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IBoardPrompt;
class IUserSoundDialogs;
struct MoodItemLayout;
struct SoundBoardState;
namespace SOUI {
class EventArgs;
class SWindow;
} // namespace SOUI

// The "My sounds" tab: one button per user sound from the board's item
// template (a sound whose clip is missing or damaged is disabled, its tooltip
// says why), then the add button (kAddButtonId, class 2 of the item layout,
// "cls_btn_add"). Files are imported by a UserSoundImporter; while it works
// the add button shows the progress, and the sounds appear as they are
// stored. The board controller owns it, hands it the tab's view at start and
// routes the tab's clicks, menu commands and kImportMessage to it.
// Files still being imported when the tab goes (with its main window) are
// dropped: the import is cancelled and their batch's `done` never runs.
// UI thread only, except for the importer's wake-up.
class CUserSoundTab final : public IUserSounds {
public:
    // Posted to the main window by the importer's worker: collect the results.
    static constexpr SOUI::UINT kImportMessage = SOUI::WM_APP + 0x23;
    static constexpr unsigned kCmdAddSound = 5220;
    static constexpr unsigned kCmdRename = 5230;
    static constexpr unsigned kCmdRemove = 5231;
    static constexpr std::string_view kTitle = "我的音效";
    static constexpr std::string_view kAddCaption = "添加音效…";
    static constexpr std::string_view kAddingCaption = "正在添加… %s";
    static constexpr std::string_view kRefusedIntro = "以下文件未能添加：";
    static constexpr std::string_view kRemoveQuestion = "确定删除“%s”吗？它的声音文件也将被删除。";
    static constexpr std::string_view kRemoveCaption = "删除音效";
    static constexpr std::string_view kShortenedText = "设备按键只能存入这个声音的前 %s 秒。";
    // The most a device key takes: the whole WAV file, header included.
    static constexpr std::size_t kDeviceClipLimit = 1'400'000;

    // `onChanged` runs after the list changed (the controller rebuilds the
    // tab and registers the hotkeys again), and with `show` true when files
    // are added, so that the tab comes up.
    CUserSoundTab(SoundBoardState& state, IBoardPrompt& prompt, std::function<void(bool show)> onChanged);
    ~CUserSoundTab() override;

    // The dialogs (borrowed; null, the default: the add button, Rename and
    // Remove do nothing, which is logged).
    void SetDialogs(IUserSoundDialogs* dialogs) { dialogs_ = dialogs; }
    // What imports a file (default libQVAudio::ImportSoundFile); takes effect
    // when no file was added yet.
    void SetImportFunction(UserSoundImporter::ImportFunction import) { import_ = std::move(import); }

    // The main window that gets kImportMessage (0: none yet, or gone).
    void SetMainWindow(SOUI::HWND hwnd);
    // Destroys the view's items and creates them again; each sound button
    // gets `contextMenu` for its right clicks, the add button and the view
    // `tabMenu`.
    void Build(SOUI::SWindow& view, const MoodItemLayout& layout,
               const std::function<bool(SOUI::EventArgs&)>& contextMenu,
               const std::function<bool(SOUI::EventArgs&)>& tabMenu);

    // The add button was clicked: the file dialog.
    void ChooseFiles();
    // Menu commands on the sound `id`.
    void Rename(int id);
    void Remove(int id);
    // kImportMessage: stores what the importer finished and reports batches.
    void Collect();
    // Blocks until the files added so far are imported and their
    // kImportMessage is posted (tests; shutdown does not wait).
    void WaitForImports();
    // Before the sound `id` goes into a device key: its clip, shortened when
    // the whole file would pass kDeviceClipLimit (a message then says how
    // many seconds fit), is put in the record's deviceClip for the key
    // loader. False, with a message, when the clip cannot be read.
    [[nodiscard]] bool PrepareDeviceClip(int id);

    void AddFiles(std::vector<std::string> paths, std::function<void(std::vector<UserSoundAdded>)> done) override;

private:
    struct Batch {
        std::vector<std::uint64_t> jobs;
        std::vector<UserSoundAdded> results;
        std::size_t remaining = 0;
        std::function<void(std::vector<UserSoundAdded>)> done;
    };
    void Finish(Batch& batch);
    void ShowProgress();
    // The importer, made with its worker when the first file comes.
    UserSoundImporter& Importer();

    SoundBoardState& state_;
    IBoardPrompt& prompt_;
    IUserSoundDialogs* dialogs_ = nullptr;
    UserSoundImporter::ImportFunction import_;
    std::function<void(bool show)> onChanged_;
    std::atomic<SOUI::HWND> mainHwnd_{0};
    SOUI::SWindow* addButton_ = nullptr;
    // The view whose right clicks already run the tab's menu.
    SOUI::SWindow* menuView_ = nullptr;
    std::vector<Batch> batches_;
    // Callbacks of dialogs that outlive the tab see it expired.
    std::shared_ptr<CUserSoundTab*> self_;
    std::unique_ptr<UserSoundImporter> importer_; // last: its worker stops first
};
