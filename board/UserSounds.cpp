/*
 * Keeps the user sounds on disk and in the shared state in step: the list file, the clip files and
 * the hotkey table. LoadUserSounds comes first, since it sets the paths and decides whether the
 * list may be written; the other functions depend on both. While the program runs the hotkey table
 * is the authority, and SaveUserSounds copies its codes into the list before storing. Clip files
 * are written before the list names them and deleted after it stops doing so, so an interruption
 * leaves at worst an unused clip.
 */
#include "board/UserSounds.h"

#include "board/BoardLog.h"
#include "board/SoundBoardState.h"
#include "platform/os/ProfileStorage.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 256 * 1048576 = 268435456 bytes; a larger file is reported as damaged.
constexpr std::size_t kMaxClipBytes = 256u << 20;
constexpr std::string_view kMissingClip = kMissingClipText;
constexpr std::string_view kDamagedClip = kDamagedClipText;

// The user sounds' hotkeys of the record, written into the list.
void TakeHotkeys(SoundBoardState& state)
{
    // Sounds() is read-only, so each entry is found again by id to be changed. Its id and place
    // stay the same, which keeps the loop valid.
    for (const UserSound& s : state.userSounds.Sounds())
        if (UserSound* stored = state.userSounds.Find(s.id))
            stored->hotkey = state.hotkeys.CodeOf(s.id);
}

// A single write may take only part of the bytes, so it repeats from where the last one stopped.
// An interrupted call is retried; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the clip to a temporary file beside `path`, flushes it and renames
// it into place.
bool WriteClipFile(const std::string& path, std::span<const std::uint8_t> wave, std::string& error)
{
    // Lying in the same folder keeps the rename within one file system, where it replaces the
    // target in one step. mkstemp writes the real name over the X's, so `temp` is the name to
    // rename or unlink.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    // Flushed before the rename, so that the final name does not come to stand for data not yet on
    // disk.
    const bool written = WriteAll(fd, wave) && ::fsync(fd) == 0;
    // Saved because close may overwrite errno. A failed write reports this value, a failed rename
    // the current one.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool LooksLikeWave(std::span<const std::uint8_t> head)
{
    // Bytes 4 to 7 hold the RIFF size and are not checked. The length test comes first, since the
    // comparisons read up to byte 12.
    return head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0
           && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
}

} // namespace

void LoadUserSounds(SoundBoardState& state, std::string_view dataFolder)
{
    state.userSounds = {};
    state.userListWritable = true;
    // Without a data folder the empty list path makes AddUserSound and SaveUserSounds refuse.
    if (dataFolder.empty()) {
        state.userListPath.clear();
        state.userClipFolder.clear();
        return;
    }
    const fs::path folder{std::string(dataFolder)};
    state.userListPath = (folder / kUserSoundListFileName).string();
    state.userClipFolder = (folder / kUserClipFolderName).string();
    if (const std::size_t stale = jt6os::RemoveStaleProfileTemps(state.userListPath))
        JT6_BOARD_ERROR("my sounds: removed " + std::to_string(stale) + " temporary file(s) of an interrupted save");

    UserSoundListLoad load = LoadUserSoundList(state.userListPath);
    switch (load.status) {
    case UserSoundListStatus::Missing:
    case UserSoundListStatus::Loaded: break;
    case UserSoundListStatus::Unreadable:
        // Whatever is in the file could not be read, so saving would replace content nobody has
        // seen.
        state.userListWritable = false;
        JT6_BOARD_ERROR("my sounds: " + state.userListPath + ": " + load.error
                        + "; it is left as it is and not written during this run");
        break;
    case UserSoundListStatus::Damaged: {
        // Once the file is moved aside its path is free to be written. If that fails, the readable
        // sounds are still used, but the list stays closed to writing so the damaged file
        // survives.
        const std::string aside = KeepDamagedList(state.userListPath);
        if (aside.empty()) {
            state.userListWritable = false;
            JT6_BOARD_ERROR("my sounds: " + state.userListPath + " is damaged (" + load.error
                            + ") and could not be moved aside; it is not written during this run");
        } else {
            JT6_BOARD_ERROR("my sounds: " + state.userListPath + " is damaged (" + load.error + "); kept as " + aside
                            + ", the " + std::to_string(load.list.size()) + " readable sound(s) are used");
        }
        break;
    }
    }
    state.userSounds = std::move(load.list);
    // Only the list gives user sounds their hotkeys.
    std::vector<int> strays;
    // The ids are collected first because removing them while walking the table would change it
    // under the loop.
    for (const auto& [id, code] : state.hotkeys)
        if (IsUserSoundId(id))
            strays.push_back(id);
    for (const int id : strays)
        state.hotkeys.Remove(id);
    for (const UserSound& s : state.userSounds.Sounds())
        state.hotkeys.Set(s.id, s.hotkey);
    // The damaged file now has another name, so without this save the next start would find no
    // list at all. It must follow the Set calls above, as saving takes the hotkeys back from the
    // table.
    if (load.status == UserSoundListStatus::Damaged && state.userListWritable)
        (void)SaveUserSounds(state);
}

bool SaveUserSounds(SoundBoardState& state)
{
    if (state.userListPath.empty() || !state.userListWritable) {
        JT6_BOARD_ERROR("my sounds: the list is not written (no data folder, or its file could not be read)");
        return false;
    }
    // Must come before the store; otherwise a hotkey changed since loading would be written with
    // its old code.
    TakeHotkeys(state);
    std::string error;
    if (StoreUserSoundList(state.userListPath, state.userSounds, &error))
        return true;
    JT6_BOARD_ERROR("my sounds: the list is not written: " + error);
    return false;
}

std::string UserClipPath(const SoundBoardState& state, const UserSound& sound)
{
    return (fs::path(state.userClipFolder) / sound.file).string();
}

std::optional<int> AddUserSound(SoundBoardState& state, std::string_view caption, std::span<const std::uint8_t> wave,
                                std::string& error)
{
    // Tested before anything touches the disk, so no clip is written that the list could not
    // record.
    if (state.userListPath.empty() || !state.userListWritable) {
        error = "there is no place to keep sounds";
        return std::nullopt;
    }
    const std::optional<int> id = state.userSounds.NextId();
    if (!id) {
        error = "there are too many sounds";
        return std::nullopt;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(state.userClipFolder, ec);
    if (ec) {
        error = "cannot create " + state.userClipFolder + ": " + ec.message();
        return std::nullopt;
    }
    UserSound sound;
    sound.id = *id;
    sound.caption = CleanCaption(caption, std::to_string(*id));
    // The name comes from the id alone, for example "sound-6004.wav", so it passes IsClipFileName
    // on the next load whatever the caption is. A leftover file of that name is replaced.
    sound.file = "sound-" + std::to_string(*id) + ".wav";
    const std::string path = UserClipPath(state, sound);
    if (!WriteClipFile(path, wave, error))
        return std::nullopt;
    if (!state.userSounds.Add(sound) || !SaveUserSounds(state)) {
        // Takes back both steps, the entry and the clip, so a failed save leaves neither behind.
        // SaveUserSounds has logged the cause; the caller gets this general text.
        state.userSounds.Remove(sound.id);
        fs::remove(path, ec);
        error = "the list of sounds could not be saved";
        return std::nullopt;
    }
    return id;
}

bool RemoveUserSound(SoundBoardState& state, int id)
{
    const UserSound* sound = state.userSounds.Find(id);
    if (!sound)
        return false;
    // Built before the removal, after which `sound` no longer points at this entry.
    const std::string path = UserClipPath(state, *sound);
    state.userSounds.Remove(id);
    state.hotkeys.Remove(id);
    // If the save fails the list on disk still names the clip, so the file is kept and the sound
    // is back at the next start. The result is true all the same, because the sound is gone for
    // this run.
    if (SaveUserSounds(state)) {
        std::error_code ec;
        // A clip that is already missing returns false with `ec` clear and is not logged.
        if (!fs::remove(path, ec) && ec)
            JT6_BOARD_ERROR("my sounds: " + path + " not removed: " + ec.message());
    }
    return true;
}

bool RenameUserSound(SoundBoardState& state, int id, std::string_view caption)
{
    UserSound* sound = state.userSounds.Find(id);
    if (!sound)
        return false;
    // The old caption is the fallback, so a blank input counts as no change and returns false
    // without a save.
    const std::string cleaned = CleanCaption(caption, sound->caption);
    if (cleaned == sound->caption)
        return false;
    sound->caption = cleaned;
    (void)SaveUserSounds(state); // logged; the new caption holds for this run
    return true;
}

std::optional<std::string> UserClipProblem(const SoundBoardState& state, int id)
{
    const UserSound* sound = state.userSounds.Find(id);
    if (!sound)
        return std::string(kMissingClip);
    const std::string path = UserClipPath(state, *sound);
    // O_NONBLOCK keeps the open from hanging on a named pipe; the fstat below then refuses
    // whatever is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string(kMissingClip);
    struct stat st {};
    std::uint8_t head[12] = {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Only the 12 header bytes are read, which keeps the check cheap enough for every button. A
    // shorter file counts as damaged.
    const bool readable = regular && ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    if (!readable || !LooksLikeWave(head) || static_cast<std::uint64_t>(st.st_size) > kMaxClipBytes)
        return std::string(kDamagedClip);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadUserClip(const SoundBoardState& state, int id, std::string& error)
{
    if (const auto problem = UserClipProblem(state, id)) {
        const UserSound* sound = state.userSounds.Find(id);
        // An unknown id is also reported as a problem, and then there is no file name to give.
        error = *problem + ": " + (sound ? sound->file : std::to_string(id));
        return std::nullopt;
    }
    // Find cannot return null here, since UserClipProblem reports an id that is not in the list.
    const std::string path = UserClipPath(state, *state.userSounds.Find(id));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::string(kMissingClip) + ": " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxClipBytes)
        bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart, and
    // before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // The header is tested again because the file was opened a second time and may have changed
    // since the first check.
    if (failed || !LooksLikeWave(bytes)) {
        error = std::string(kDamagedClip) + ": " + path;
        return std::nullopt;
    }
    return bytes;
}
