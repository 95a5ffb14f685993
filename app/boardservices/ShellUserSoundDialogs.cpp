/*
 * Turns each request into one toolkit dialog call, translating the fixed titles and label on the
 * way, while text supplied by the caller is passed on as given. The file and caption dialogs hand
 * their answer to the done callback; Confirm returns its answer directly.
 */
#include "app/boardservices/ShellUserSoundDialogs.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SFileDialog.h"
#include "platform/ui/SMessageBox.h"
#include "platform/ui/STextDialog.h"

using namespace SOUI;

namespace {

constexpr std::string_view kChooseTitle = "添加音效";
constexpr std::string_view kRenameTitle = "重命名";
constexpr std::string_view kCaptionLabel = "我的音效";

std::string Tr(std::string_view text) { return controls::TranslateText({}, text); }

} // namespace

void CShellUserSoundDialogs::ChooseSoundFiles(HWND owner, std::function<void(std::vector<std::string>)> done)
{
    OpenSoundFilesDialog(owner, Tr(kChooseTitle), std::move(done));
}

void CShellUserSoundDialogs::AskCaption(HWND owner, std::string_view current,
                                        std::function<void(std::optional<std::string>)> done)
{
    AskForText(owner, Tr(kRenameTitle), Tr(kCaptionLabel), current, std::move(done));
}

bool CShellUserSoundDialogs::Confirm(HWND owner, std::string_view text, std::string_view caption)
{
    // Only an explicit Yes confirms; every other result counts as a refusal.
    return SMessageBox(owner, text, caption, MB_YESNO) == IDYES;
}
