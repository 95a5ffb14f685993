/*
 * Wires the adapters into the board's controller and passes the window's events, commands and
 * timers on to it. Start binds the adapters to the window before the controller starts, and
 * TearDown stops the controller before it unbinds them. Players for the controller and for the
 * output control both come from MakePlayer, so each gets the stored output choice.
 */
#include "app/boardservices/ShellBoard.h"

#include "app/MainDlg.h"
#include "app/boardservices/EngineAudioPlayerFactory.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "platform/os/GlobalHotkeys.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SMenu.h"

using namespace SOUI;

namespace {

// The English caption of a sound, which desktops list the hotkey under (a
// user sound's own caption).
std::string EnglishCaption(const SoundBoardState& board, int id)
{
    if (const UserSound* sound = board.userSounds.Find(id))
        return sound->caption;
    const SoundEntry* entry = SoundCatalogue::EntryById(id);
    // An id that is in neither list gives an empty caption.
    if (!entry)
        return {};
    const SApplication* app = SApplication::Instance();
    return app ? app->Translate({}, entry->caption) : std::string(entry->caption);
}

} // namespace

// The output control's constructor only stores the Routing callback and does not call it, so this
// can be captured before controller_ exists.
CShellBoard::CShellBoard(ShellState& shell, SoundBoardState& board)
    : board_(board),
      output_(board.settingsPath, [this](bool make) { return Routing(make); }),
      outputMenu_(output_),
      tips_(shell),
      keyLoader_(shell, board)
{
    controller_ = std::make_unique<CUIEventHandler>(
        CMainDlg::kLayout, board,
        BoardServices{prompt_, hotkeyDialog_, tips_, contextMenu_, keyLoader_, clock_, [this] { return MakePlayer(); },
                      [&board](jt6os::HotkeySink sink) {
                          // The caption lookup holds board by reference, so board must outlive the
                          // hotkeys made here.
                          return jt6os::CreateDescribedGlobalHotkeys(
                              std::move(sink), [&board](int id) { return EnglishCaption(board, id); });
                      }});
    controller_->UserTab().SetDialogs(&userSoundDialogs_);
}

void CShellBoard::Start(SHostWnd& host)
{
    hotkeyDialog_.Bind(&host);
    tips_.Bind(&host);
    keyLoader_.Bind(host.GetHwnd());
    controller_->Start(host);
}

void CShellBoard::TearDown()
{
    controller_->TearDown();
    hotkeyDialog_.Bind(nullptr);
    tips_.Bind(nullptr);
    keyLoader_.Bind(0);
}

bool CShellBoard::OnBoardEvent(EventArgs& evt) { return controller_->OnBoardEvent(evt); }

void CShellBoard::OnCommand(unsigned id, unsigned code)
{
    // Only code 0 is offered to the output menu: id 6101 with another code goes straight to the
    // controller.
    if (code == 0 && outputMenu_.OnCommand(id))
        return;
    controller_->OnCommand(id, code);
}

IUserSounds* CShellBoard::UserSounds() { return &controller_->UserSounds(); }

bool CShellBoard::OnTimer(UINT_PTR id) { return controller_->OnTimer(id); }

void CShellBoard::PrepareTrayMenu(SMenu& menu) { outputMenu_.Prepare(menu); }

void CShellBoard::AfterShown() { output_.Restore(); }

BoardPlayer CShellBoard::MakePlayer()
{
    BoardPlayer player = EngineAudioPlayerFactory()();
    // The choice goes directly to the new player's routing. Asking Routing(true) here, with
    // board_.player still unset, would call MakePlayer again without end.
    if (player)
        if (libQVAudio::IOutputRouting* routing = player->Routing())
            output_.ApplyTo(*routing);
    return player;
}

libQVAudio::IOutputRouting* CShellBoard::Routing(bool make)
{
    if (!board_.player && make) {
        // Becomes the board's own player, not a second one beside it. It needs the volume set
        // here, as MakePlayer applies only the output choice.
        board_.player = MakePlayer();
        if (board_.player)
            board_.player->SetOutputVolume(board_.volume, board_.volume);
    }
    return board_.player ? board_.player->Routing() : nullptr;
}
