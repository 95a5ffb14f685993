/*
 * Runs the sound tab on the UI thread, between the sound list in the shared state, the importer's
 * worker and the dialogs. AddFiles queues files as a batch; the worker posts kImportMessage, and
 * Collect then stores the sounds, updates the batch and reports it once its last file is in.
 * Changes to the list end in onChanged_, through which the owner is expected to call Build again.
 * Buttons are therefore short-lived, and addButton_ is valid only until the next Build or the end
 * of the window.
 */
#include "board/UserSoundTab.h"

#include "board/BoardLog.h"
#include "board/IBoardPrompt.h"
#include "board/IUserSoundDialogs.h"
#include "board/MoodItemLayout.h"
#include "board/MoodItemTemplate.h"
#include "board/PlaybackController.h"
#include "board/SoundBoardState.h"
#include "board/UserSounds.h"
#include "platform/core/WindowHandles.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/SWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace SOUI;

namespace {

constexpr std::string_view kUnreadable = "无法读取该文件";
constexpr std::string_view kNoAudio = "文件中没有声音";
constexpr std::string_view kTooLong = "声音超过 10 分钟";
constexpr std::string_view kNoDecoder = "无法解码该格式";
constexpr std::string_view kCancelled = "已取消";
// Shown for every failure of AddUserSound; the precise cause goes to the log only.
constexpr std::string_view kNotStored = "无法保存该声音";

std::string Tr(std::string_view text) { return controls::TranslateText({}, text); }

// The translated template with its "%s" replaced by `value`.
std::string Fill(std::string_view templ, std::string_view value)
{
    // The template is translated before the search, so a translation may move the "%s". Only the
    // first one is replaced and `value` is not searched, so a caption containing "%s" stays as it
    // is.
    std::string out = Tr(templ);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

std::string_view ReasonOf(libQVAudio::ImportError error)
{
    using libQVAudio::ImportError;
    switch (error) {
    case ImportError::None: return {};
    case ImportError::Unreadable: return kUnreadable;
    case ImportError::NoAudio: return kNoAudio;
    case ImportError::TooLong: return kTooLong;
    case ImportError::Cancelled: return kCancelled;
    case ImportError::NoDecoder: return kNoDecoder;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new error lacks its text.
    return kUnreadable;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

// `self_` owns a small cell holding `this`. Dialog callbacks keep only weak references to it, so
// once the tab is destroyed their lock fails and they do nothing.
CUserSoundTab::CUserSoundTab(SoundBoardState& state, IBoardPrompt& prompt, std::function<void(bool show)> onChanged)
    : state_(state),
      prompt_(prompt),
      import_([](const std::string& path, const std::function<bool(double)>& progress) {
          return libQVAudio::ImportSoundFile(path, progress);
      }),
      onChanged_(std::move(onChanged)),
      self_(std::make_shared<CUserSoundTab*>(this))
{}

UserSoundImporter& CUserSoundTab::Importer()
{
    // `import_` is copied into the importer here, which is why a later SetImportFunction has no
    // effect. The wake callback runs on the worker thread and must touch nothing of the tab but
    // the atomic `mainHwnd_`.
    if (!importer_)
        importer_ = std::make_unique<UserSoundImporter>(import_, [this] {
            // Lost when the window is gone; the next message or Start collects.
            (void)PostMessage(mainHwnd_.load(), kImportMessage);
        });
    return *importer_;
}

CUserSoundTab::~CUserSoundTab() = default;

void CUserSoundTab::SetMainWindow(HWND hwnd)
{
    mainHwnd_ = hwnd;
    // Both pointers refer to windows that go with the main window. Forgetting `menuView_` also
    // makes the next Build subscribe the new view, even if it has the same address.
    if (hwnd == 0) {
        addButton_ = nullptr;
        menuView_ = nullptr;
    }
}

void CUserSoundTab::Build(SWindow& view, const MoodItemLayout& layout,
                          const std::function<bool(EventArgs&)>& contextMenu,
                          const std::function<bool(EventArgs&)>& tabMenu,
                          const std::function<std::string(int)>& hotkeyLabel)
{
    // The old add button dies with the children, so its pointer is cleared at once and stays null
    // if creating the new one fails.
    view.DestroyAllChildren();
    addButton_ = nullptr;
    int placed = 0;
    const auto create = [&](int id, std::string_view cls, std::string_view caption,
                            std::string_view label) -> SWindow* {
        // The count before creation is also the index of the new item. Exactly one child must be
        // added, or the item counts as failed.
        const std::size_t before = view.GetChildrenCount();
        if (!view.CreateChildren(FormatMoodItem(layout, placed, id, cls, caption, label))
            || view.GetChildrenCount() != before + 1) {
            JT6_BOARD_ERROR("the board item of sound " + std::to_string(id) + " could not be created");
            if (view.GetChildrenCount() > before)
                view.DestroyChild(view.GetChild(view.GetChildrenCount() - 1));
            return nullptr;
        }
        // Counted only after success, so the next item takes the place of a failed one and no gap
        // is left.
        ++placed;
        return view.GetChild(before)->FindChildByID(id);
    };
    for (const UserSound& sound : state_.userSounds.Sounds()) {
        SWindow* button = create(sound.id, layout.ButtonClass(), sound.caption, hotkeyLabel(sound.id));
        if (!button)
            continue;
        button->SubscribeEvent(EventCtxMenu::EventID, contextMenu);
        // Opens the clip file on each rebuild, so a clip that was deleted or damaged meanwhile
        // shows up here.
        if (const auto problem = UserClipProblem(state_, sound.id)) {
            button->EnableWindow(false);
            button->SetToolTipText(Tr(*problem) + ": " + sound.file);
        }
    }
    addButton_ = create(kAddButtonId, layout.classNames[1], kAddCaption, {});
    if (addButton_)
        addButton_->SubscribeEvent(EventCtxMenu::EventID, tabMenu);
    // The children are new each time, but the view outlives a Build. Subscribing it again on every
    // rebuild would run the menu handler several times for one click.
    if (menuView_ != &view) {
        view.SubscribeEvent(EventCtxMenu::EventID, tabMenu);
        menuView_ = &view;
    }
    view.UpdateChildrenPosition();
    // The new add button has the plain caption; this puts back the progress of an import still
    // under way.
    ShowProgress();
}

void CUserSoundTab::ChooseFiles()
{
    if (!dialogs_) {
        JT6_BOARD_ERROR("my sounds: there is no file dialog");
        return;
    }
    std::weak_ptr<CUserSoundTab*> alive = self_;
    dialogs_->ChooseSoundFiles(mainHwnd_.load(), [alive](std::vector<std::string> paths) {
        // An empty choice is dropped here, so cancelling the dialog neither brings the tab up nor
        // starts the importer.
        if (const auto tab = alive.lock(); tab && !paths.empty())
            (*tab)->AddFiles(std::move(paths), {});
    });
}

void CUserSoundTab::Rename(int id)
{
    const UserSound* sound = state_.userSounds.Find(id);
    if (!sound || !dialogs_)
        return;
    std::weak_ptr<CUserSoundTab*> alive = self_;
    // The callback captures the id, not the `sound` pointer, because the list may change while the
    // dialog is open. RenameUserSound looks the id up again and returns false when nothing
    // changed, which saves a rebuild.
    dialogs_->AskCaption(mainHwnd_.load(), sound->caption, [alive, id](std::optional<std::string> caption) {
        const auto tab = alive.lock();
        if (tab && caption && RenameUserSound((*tab)->state_, id, *caption) && (*tab)->onChanged_)
            (*tab)->onChanged_(false);
    });
}

void CUserSoundTab::Remove(int id)
{
    const UserSound* sound = state_.userSounds.Find(id);
    if (!sound || !dialogs_)
        return;
    if (!dialogs_->Confirm(mainHwnd_.load(), Fill(kRemoveQuestion, sound->caption), Tr(kRemoveCaption)))
        return;
    // Looked up again by id after the question, since `sound` may no longer be valid by then.
    if (RemoveUserSound(state_, id) && onChanged_)
        onChanged_(false);
}

void CUserSoundTab::AddFiles(std::vector<std::string> paths, std::function<void(std::vector<UserSoundAdded>)> done)
{
    if (paths.empty()) {
        // With nothing to import, `done` runs before AddFiles returns; otherwise it runs later,
        // from Collect.
        if (done)
            done({});
        return;
    }
    Batch batch;
    batch.done = std::move(done);
    batch.remaining = paths.size();
    for (std::string& path : paths) {
        // jobs[i] and results[i] belong to the same file; Collect relies on the equal index. The
        // path is copied into the result before it is moved into the queue.
        batch.results.push_back({path, 0, {}});
        batch.jobs.push_back(Importer().Queue(std::move(path)));
    }
    // The worker may already have finished a file, but its result is fetched only by Collect on
    // this same thread, so the batch is registered in time.
    batches_.push_back(std::move(batch));
    // The tab comes up with the progress on its add button.
    if (onChanged_)
        onChanged_(true);
    ShowProgress();
}

void CUserSoundTab::Collect()
{
    bool added = false;
    if (!importer_)
        return;
    for (UserSoundImporter::Finished& finished : importer_->TakeFinished()) {
        const auto batch = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) {
            return std::find(b.jobs.begin(), b.jobs.end(), finished.job) != b.jobs.end();
        });
        if (batch == batches_.end())
            continue;
        // The position of the job number is the position of its result.
        const auto at = std::find(batch->jobs.begin(), batch->jobs.end(), finished.job) - batch->jobs.begin();
        UserSoundAdded& result = batch->results[static_cast<std::size_t>(at)];
        // On both failure paths `result.id` stays 0, which is how Finish recognises a refused
        // file.
        if (finished.sound.error != libQVAudio::ImportError::None) {
            result.error = Tr(ReasonOf(finished.sound.error));
            JT6_BOARD_ERROR("my sounds: " + result.path + " refused: " + finished.sound.detail);
        } else {
            std::string why;
            const auto id = AddUserSound(state_, CaptionFromPath(result.path), finished.sound.wave, why);
            if (id) {
                result.id = static_cast<std::uint32_t>(*id);
                added = true;
            } else {
                result.error = Tr(kNotStored);
                JT6_BOARD_ERROR("my sounds: " + result.path + " not stored: " + why);
            }
        }
        // Refused files count down too; otherwise their batch would never complete.
        --batch->remaining;
    }
    // Called once after the loop, so ten files collected together cause one rebuild, not ten.
    if (added && onChanged_)
        onChanged_(false);
    // Finished batches leave the list before their callbacks run, which may add files.
    std::vector<Batch> complete;
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->remaining == 0) {
            complete.push_back(std::move(*it));
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    ShowProgress();
    // `complete` is local, so a callback that calls AddFiles and grows `batches_` does not disturb
    // this loop.
    for (Batch& batch : complete)
        Finish(batch);
}

void CUserSoundTab::WaitForImports()
{
    // Only the importing is waited for. The results stay in the importer until Collect runs.
    if (importer_)
        importer_->WaitUntilIdle();
}

bool CUserSoundTab::PrepareDeviceClip(int id)
{
    // Cleared first, so that a failure leaves no clip of an earlier sound for the key loader.
    state_.deviceClip.clear();
    state_.deviceClipId = 0;
    std::string error;
    const auto clip = ReadUserClip(state_, id, error);
    auto fitted = clip ? libQVAudio::FitWaveToSize(*clip, kDeviceClipLimit) : std::nullopt;
    if (!fitted) {
        // An empty `error` means the clip was read but FitWaveToSize gave nothing, hence the other
        // text.
        JT6_BOARD_ERROR("my sounds: sound " + std::to_string(id) + " not loaded into the device: "
                        + (error.empty() ? std::string("its clip is no 16-bit PCM WAV file") : error));
        prompt_.ShowMessage(PlaybackController::kNoResourceMessage, PlaybackController::kPromptCaption);
        return false;
    }
    state_.deviceClip = std::move(fitted->wave);
    state_.deviceClipId = id;
    if (fitted->shortened) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", fitted->seconds);
        prompt_.ShowMessage(Fill(kShortenedText, seconds), PlaybackController::kPromptCaption);
    }
    return true;
}

void CUserSoundTab::Finish(Batch& batch)
{
    std::string refused;
    // Gathered before the results are moved into the callback below.
    for (const UserSoundAdded& result : batch.results)
        if (result.id == 0)
            refused += "\n" + FileName(result.path) + ": " + result.error;
    // The caller hears first: a program waiting for its answer does not wait
    // for the user to close the message.
    if (batch.done)
        batch.done(std::move(batch.results));
    if (!refused.empty())
        prompt_.ShowMessage(Tr(kRefusedIntro) + refused, PlaybackController::kPromptCaption);
}

void CUserSoundTab::ShowProgress()
{
    if (!addButton_)
        return;
    // Files whose buttons are not there yet: the worker may have finished
    // them before this thread collects them.
    std::size_t pending = 0;
    for (const Batch& batch : batches_)
        pending += batch.remaining;
    if (pending == 0 || !importer_) {
        addButton_->SetWindowText(Tr(kAddCaption));
        return;
    }
    // Adding 0.5 rounds to the nearest percent: 0.426 gives 43. With three files pending the
    // button shows "43% (3)", with one just "43%".
    const int percent = static_cast<int>(importer_->CurrentProgress() * 100 + 0.5);
    std::string progress = std::to_string(percent) + "%";
    if (pending > 1)
        progress += " (" + std::to_string(pending) + ")";
    addButton_->SetWindowText(Fill(kAddingCaption, progress));
}
