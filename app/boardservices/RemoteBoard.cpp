/*
 * Answers requests from other programs through the board's controller and the output control, and
 * reports changes of the board back through the session-bus service. Publish joins the two
 * directions: it registers the service first and sets this object as listener afterwards, so the
 * change handlers can use service_ without a check. A sound named in a request is resolved by
 * FindSound, built-in sounds first and the user's own next. Failures go back to the caller as a
 * RemoteFailure with a text.
 */
#include "app/boardservices/RemoteBoard.h"

#include "app/ShellState.h"
#include "board/IUserSounds.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "board/SoundLookup.h"
#include "board/UIEventHandler.h"
#include "board/UserSoundTab.h"
#include "platform/os/SessionBusService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

using jt6os::RemoteFailure;
using jt6os::RemoteResult;

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // With both ends given, std::equal is false for different lengths. The casts matter for bytes
    // above 127, as in UTF-8 captions: a negative char passed to std::tolower is undefined
    // behaviour.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The user sound `name` names: its id in decimal or its caption (ASCII
// letters in any case); 0 when none does.
int FindUserSoundId(const UserSoundList& sounds, std::string_view name)
{
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // Only text that is a number to its last character is taken as an id: "12" is looked up as 12,
    // while "12 drums" stops at the space and is compared with the captions. A number too large
    // for int sets error and is compared as a caption as well.
    if (error == std::errc() && end == name.data() + name.size())
        return sounds.Find(id) ? id : 0;
    // The first match in list order wins when two sounds share a caption.
    for (const UserSound& sound : sounds.Sounds())
        if (SameIgnoringAsciiCase(sound.caption, name))
            return sound.id;
    return 0;
}

} // namespace

CRemoteBoard::CRemoteBoard(ShellState& shell, SoundBoardState& board, CUIEventHandler& controller,
                           COutputControl& output, SOUI::HWND mainWnd)
    : shell_(shell), board_(board), controller_(controller), output_(output), keyLoader_(shell, board)
{
    keyLoader_.Bind(mainWnd);
}

CRemoteBoard::~CRemoteBoard()
{
    // Both objects are borrowed and may live on, so neither may keep a pointer to this one. The
    // destructor's body runs before service_ is destroyed, so no announcement can reach a service
    // that is gone.
    controller_.SetListener(nullptr);
    output_.SetListener(nullptr);
}

bool CRemoteBoard::Publish()
{
    // Held in a local until registered: on failure it is destroyed here, service_ stays empty and
    // no listener is set.
    auto service = std::make_unique<jt6os::SessionBusService>(*this);
    if (!service->Register())
        return false;
    service_ = std::move(service);
    controller_.SetListener(this);
    output_.SetListener(this);
    return true;
}

std::string CRemoteBoard::Text(std::string_view text) const
{
    std::string translated;
    // Without translators, or when Translate returns false, the source text is given back
    // unchanged.
    if (shell_.translators && shell_.translators->Translate({}, text, translated))
        return translated;
    return std::string(text);
}

int CRemoteBoard::FindSound(std::string_view sound) const
{
    const int builtIn = FindSoundId(sound, shell_.translators.get());
    // 0 means "not found" in both lookups. A built-in sound therefore wins over a user sound that
    // answers to the same name.
    return builtIn != 0 ? builtIn : FindUserSoundId(board_.userSounds, sound);
}

RemoteResult CRemoteBoard::Play(std::string_view sound)
{
    const int id = FindSound(sound);
    if (id == 0)
        return RemoteResult::Fail(RemoteFailure::UnknownSound, "no sound is called \"" + std::string(sound) + "\"");
    // A failure comes back as text, which goes to the calling program in the user's language; an
    // empty result is success.
    if (const auto failure = controller_.Playback().PlaySoundWithoutPrompt(id))
        return RemoteResult::Fail(RemoteFailure::Playback, Text(*failure));
    return RemoteResult::Ok();
}

void CRemoteBoard::Stop() { controller_.Playback().StopSound(); }

std::vector<jt6os::RemoteSound> CRemoteBoard::ListSounds() const
{
    std::vector<jt6os::RemoteSound> sounds;
    for (const SoundCategory& category : SoundCatalogue::Categories())
        for (std::size_t i = 0; i < category.entries.size(); ++i) {
            const SoundEntry& entry = category.entries[i];
            // Ids count up from the category's first: with a firstId of 100, the entry at i = 2
            // gets 102.
            const int id = category.firstId + static_cast<int>(i);
            sounds.push_back({static_cast<std::uint32_t>(id), std::string(entry.resourceName),
                              std::string(entry.caption), EnglishCaption(entry.caption, shell_.translators.get()),
                              controller_.Hotkeys().Label(id)});
        }
    // "My sounds" last, as on the board: no resource name, the caption the user gave.
    for (const UserSound& sound : board_.userSounds.Sounds())
        sounds.push_back(
            {static_cast<std::uint32_t>(sound.id), {}, sound.caption, {}, controller_.Hotkeys().Label(sound.id)});
    return sounds;
}

RemoteResult CRemoteBoard::PrepareKeyLoad(std::string_view sound, std::uint32_t key, std::uint32_t& soundId) const
{
    // The request is checked before the device, so a wrong key or sound is reported as such even
    // when nothing is connected. soundId is written only on success.
    if (key < 1 || key > 3)
        return RemoteResult::Fail(RemoteFailure::InvalidArgs, "the device has the keys 1, 2 and 3 (A, B and C)");
    const int id = FindSound(sound);
    if (id == 0)
        return RemoteResult::Fail(RemoteFailure::UnknownSound, "no sound is called \"" + std::string(sound) + "\"");
    if (!shell_.device.manager || !shell_.device.manager->IsOpen())
        return RemoteResult::Fail(RemoteFailure::NoDevice, "no JT6 is connected");
    soundId = static_cast<std::uint32_t>(id);
    return RemoteResult::Ok();
}

// Takes the id that PrepareKeyLoad resolved; neither the id nor the key range is checked again
// here.
void CRemoteBoard::LoadIntoKey(std::uint32_t soundId, std::uint32_t key)
{
    // A user sound's clip is fitted to the key first, as its menu does (with
    // the message of how much fits); one that cannot be read has its message.
    if (IsUserSoundId(static_cast<int>(soundId)) && !controller_.UserTab().PrepareDeviceClip(static_cast<int>(soundId)))
        return;
    keyLoader_.LoadSoundIntoKey(static_cast<int>(soundId), static_cast<int>(key));
}

std::uint32_t CRemoteBoard::Volume() const { return static_cast<std::uint32_t>(board_.volume); }

void CRemoteBoard::SetVolume(std::uint32_t volume) { controller_.Playback().ApplyVolume(static_cast<int>(volume)); }

bool CRemoteBoard::HotkeysEnabled() const { return controller_.Hotkeys().Enabled(); }

void CRemoteBoard::SetHotkeysEnabled(bool on) { controller_.SetHotkeySwitch(on); }

std::uint32_t CRemoteBoard::Playing() const { return static_cast<std::uint32_t>(board_.playingId); }

void CRemoteBoard::AddSound(std::string path, AddSoundDone done)
{
    std::error_code error;
    // Links are followed, so a link to a regular file is accepted. With the error_code overload a
    // missing path shows in the returned status and does not throw.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::is_regular_file(status)) {
        const bool exists = std::filesystem::exists(status);
        // Here done runs before AddSound returns; on the other path the callback given to AddFiles
        // runs it.
        done(RemoteResult::Fail(RemoteFailure::SoundRefused, exists ? "not a regular file" : "no such file"), 0);
        return;
    }
    // The callback owns done and captures nothing else, so it does not depend on this object still
    // being there.
    controller_.UserSounds().AddFiles({std::move(path)}, [done = std::move(done)](std::vector<UserSoundAdded> added) {
        // One path was handed in, so exactly one entry must come back. An id of 0 marks a refused
        // file, with the reason in its error text.
        if (added.size() != 1)
            done(RemoteResult::Fail(RemoteFailure::SoundRefused, "the sound was not added"), 0);
        else if (added[0].id == 0)
            done(RemoteResult::Fail(RemoteFailure::SoundRefused, added[0].error), 0);
        else
            done(RemoteResult::Ok(), added[0].id);
    });
}

// Asking for the outputs makes the audio player if there is none yet.
std::vector<jt6os::RemoteOutput> CRemoteBoard::ListOutputs()
{
    std::vector<jt6os::RemoteOutput> outputs;
    for (const libQVAudio::OutputDevice& device : output_.Outputs())
        outputs.push_back({device.name, device.description});
    return outputs;
}

std::string CRemoteBoard::Output() const { return output_.Output(); }

RemoteResult CRemoteBoard::SetOutput(std::string_view name)
{
    // The empty name is the system default and is accepted without asking for the outputs, which
    // could make a player. Any other name must equal a listed output's name exactly; descriptions
    // are not compared.
    if (!name.empty()) {
        const std::vector<libQVAudio::OutputDevice> outputs = output_.Outputs();
        if (std::none_of(outputs.begin(), outputs.end(),
                         [&](const libQVAudio::OutputDevice& device) { return device.name == name; }))
            return RemoteResult::Fail(RemoteFailure::InvalidArgs,
                                      "the sound server has no output called \"" + std::string(name) + "\"");
    }
    // Nothing is announced from here: OnOutputChanged does it when the choice really changes, in
    // the same way as for a change made in the tray menu.
    output_.SetOutput(std::string(name));
    return RemoteResult::Ok();
}

// Does not make a player: until there is one, the answer is the stored choice.
bool CRemoteBoard::VirtualMicrophone() const { return output_.VirtualMicrophone(); }

RemoteResult CRemoteBoard::SetVirtualMicrophone(bool on)
{
    if (output_.SetVirtualMicrophone(on))
        return RemoteResult::Ok();
    // The output control returns only a bool, so the text is chosen by the direction that was
    // asked for.
    return RemoteResult::Fail(RemoteFailure::Playback, on ? "the sound server refused the virtual microphone"
                                                          : "the virtual microphone could not be removed");
}

bool CRemoteBoard::OverlappingSounds() const { return output_.Overlap(); }

void CRemoteBoard::SetOverlappingSounds(bool on) { output_.SetOverlap(on); }

// Called after the output control has updated its own state, so a program that asks for the output
// on this signal gets the new one.
void CRemoteBoard::OnOutputChanged(const std::string& device) { service_->OutputChanged(device); }

void CRemoteBoard::OnVirtualMicrophoneChanged(bool on) { service_->VirtualMicrophoneChanged(on); }

void CRemoteBoard::OnOverlapChanged(bool on) { service_->OverlappingSoundsChanged(on); }

void CRemoteBoard::OnPlaybackStarted(int id) { service_->PlaybackStarted(static_cast<std::uint32_t>(id)); }

void CRemoteBoard::OnPlaybackStopped(int id) { service_->PlaybackStopped(static_cast<std::uint32_t>(id)); }

void CRemoteBoard::OnVolumeChanged(int volume) { service_->VolumeChanged(static_cast<std::uint32_t>(volume)); }

void CRemoteBoard::OnHotkeysEnabledChanged(bool on) { service_->HotkeysEnabledChanged(on); }
