#include "board/BoardSettings.h"

#include "board/BoardLog.h"
#include "board/SoundBoardState.h"
#include "board/UserSounds.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/ProfileStorage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

using jt6os::ProfileDocument;
using jt6os::ProfileLoad;
using jt6os::ProfileLoadStatus;

namespace {

constexpr std::string_view kHotKeySection = "HotKey";
constexpr std::string_view kConfigSection = "Config";
constexpr std::string_view kCountKey = "count";
constexpr std::string_view kVolumeKey = "Volume";
constexpr std::string_view kTopMostKey = "TopMost";
constexpr std::string_view kEnableHotKeyKey = "EnableHotKey";

constexpr int kFirstDefaultId = 3600;
constexpr HotkeyCode kFirstDefaultKey = 0x61; // keypad 1
constexpr int kDefaultAssignments = 8;

using Record = std::array<unsigned char, 8>;

void PutLe32(unsigned char* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t GetLe32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16
           | static_cast<uint32_t>(at[3]) << 24;
}

void ApplyFirstStartSettings(SoundBoardState& state)
{
    state.hotkeys.Clear();
    for (int i = 0; i < kDefaultAssignments; ++i)
        state.hotkeys.Set(kFirstDefaultId + i, kFirstDefaultKey + static_cast<HotkeyCode>(i));
    state.topMost = 0;
    state.volume = kDefaultVolume;
    state.enableHotKey = 1;
}

void ApplyMissingKeyDefaults(SoundBoardState& state)
{
    state.hotkeys.Clear();
    state.volume = kDefaultVolume;
    state.topMost = kDefaultTopMost;
    state.enableHotKey = kDefaultEnableHotKey;
}

// A value read as the profile functions read integers; nothing when the key
// is missing or empty, and nothing (logged) when it holds no number.
std::optional<int> ReadNumber(const ProfileDocument& doc, std::string_view section, std::string_view key)
{
    const auto value = doc.Value(section, key);
    if (!value)
        return std::nullopt;
    const std::string_view text = jt6os::StripProfileQuotes(*value);
    if (text.empty())
        return std::nullopt;
    const auto number = jt6os::ParseProfileInt(text);
    if (!number)
        JT6_BOARD_ERROR("settings: [" + std::string(section) + "] " + std::string(key) + "=" + std::string(text)
                        + " is no number; the default is used");
    return number;
}

// The index of a numbered assignment key ("0", "1", ... written without
// sign or leading zeros), or -1.
int AssignmentIndex(std::string_view key)
{
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0'))
        return -1;
    int index = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

void ReadAssignments(const ProfileDocument& doc, HotkeyAssignments& hotkeys)
{
    const auto entries = doc.Entries(kHotKeySection);
    // A missing or unreadable count takes every numbered key there is.
    const int count = ReadNumber(doc, kHotKeySection, kCountKey).value_or(INT_MAX);

    // Key i as the profile functions would find it: the first line of that
    // name. Walking the keys of the file, not 0..count-1, keeps a huge count
    // from costing anything.
    std::vector<std::pair<int, std::string_view>> numbered;
    for (const auto& [key, value] : entries) {
        const int index = AssignmentIndex(key);
        if (index < 0 || index >= count)
            continue;
        const bool seen =
            std::any_of(numbered.begin(), numbered.end(), [&](const auto& n) { return n.first == index; });
        if (!seen)
            numbered.emplace_back(index, value);
    }
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [index, value] : numbered) {
        Record record{};
        if (!jt6os::DecodeProfileStruct(value, record)) {
            JT6_BOARD_ERROR("settings: hotkey assignment " + std::to_string(index) + " (" + std::string(value)
                            + ") is no valid record and is skipped");
            continue;
        }
        const auto id = static_cast<int32_t>(GetLe32(record.data()));
        const HotkeyCode code = GetLe32(record.data() + 4);
        if (code != 0)
            hotkeys.Set(id, code); // a later entry for the same id wins
    }
}

void ReadSettings(const ProfileDocument& doc, SoundBoardState& state)
{
    state.hotkeys.Clear();
    ReadAssignments(doc, state.hotkeys);
    const int volume = ReadNumber(doc, kConfigSection, kVolumeKey).value_or(kDefaultVolume);
    state.volume = std::clamp(volume, 0, 100);
    if (state.volume != volume)
        JT6_BOARD_ERROR("settings: volume " + std::to_string(volume) + " is outside 0..100 and is brought into range");
    state.topMost = ReadNumber(doc, kConfigSection, kTopMostKey).value_or(kDefaultTopMost);
    state.enableHotKey = ReadNumber(doc, kConfigSection, kEnableHotKeyKey).value_or(kDefaultEnableHotKey);
}

// Loads the file for a change; nothing (logged) when it cannot be read, so
// that it is never replaced by a file made from nothing.
std::optional<ProfileDocument> LoadForWriting(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    ProfileLoad load = jt6os::LoadProfile(path);
    if (load.status == ProfileLoadStatus::Unreadable) {
        JT6_BOARD_ERROR("settings not written: " + load.error);
        return std::nullopt;
    }
    return std::move(load.document);
}

bool Store(const std::string& path, const ProfileDocument& doc)
{
    std::string error;
    if (jt6os::StoreProfile(path, doc, &error))
        return true;
    JT6_BOARD_ERROR("settings not written (the change is kept for this run): " + error);
    return false;
}

bool WriteConfigValue(const SoundBoardState& state, std::string_view key, int value)
{
    auto doc = LoadForWriting(state.settingsPath);
    if (!doc)
        return false;
    doc->SetValue(kConfigSection, key, std::to_string(value));
    return Store(state.settingsPath, *doc);
}

} // namespace

std::string BoardSettingsPath(std::string_view dataFolder)
{
    if (dataFolder.empty())
        return {};
    std::string path(dataFolder);
    // The separator is added only when the folder does not already end in one.
    if (path.back() != '/')
        path += '/';
    path += kSettingsFileName;
    return path;
}

void LoadBoardSettings(SoundBoardState& state, std::string_view dataFolder, const SOUI::ResourcePack& resources)
{
    state.settingsPath = BoardSettingsPath(dataFolder);
    state.resources = resources;
    if (state.settingsPath.empty()) {
        JT6_BOARD_ERROR("settings: there is no data folder; the settings are not kept");
        ApplyFirstStartSettings(state);
        LoadUserSounds(state, dataFolder);
        return;
    }
    // Start-up runs under the instance lock: a temporary file next to the
    // settings is what a save killed half-way left behind.
    if (const std::size_t stale = jt6os::RemoveStaleProfileTemps(state.settingsPath))
        JT6_BOARD_ERROR("settings: removed " + std::to_string(stale) + " temporary file(s) of an interrupted save");
    const ProfileLoad load = jt6os::LoadProfile(state.settingsPath);
    switch (load.status) {
    case ProfileLoadStatus::Loaded: ReadSettings(load.document, state); break;
    case ProfileLoadStatus::Missing:
        ApplyFirstStartSettings(state);
        // Logged when it fails; the settings still hold for this run.
        (void)SaveBoardSettings(state);
        break;
    case ProfileLoadStatus::Unreadable:
        JT6_BOARD_ERROR("settings: " + load.error + "; defaults are used and the file is left as it is");
        ApplyMissingKeyDefaults(state);
        break;
    }
    LoadUserSounds(state, dataFolder);
}

bool SaveBoardSettings(const SoundBoardState& state)
{
    auto doc = LoadForWriting(state.settingsPath);
    if (!doc)
        return false;
    doc->RemoveSection(kHotKeySection);
    // The hotkeys of "My sounds" are kept in their own list, not here.
    std::size_t builtIn = 0;
    for (const auto& [id, code] : state.hotkeys)
        builtIn += IsUserSoundId(id) ? 0 : 1;
    doc->SetValue(kHotKeySection, kCountKey, std::to_string(builtIn));
    int counter = 0;
    for (const auto& [id, code] : state.hotkeys) {
        if (IsUserSoundId(id))
            continue;
        Record record{};
        PutLe32(record.data(), static_cast<uint32_t>(id));
        PutLe32(record.data() + 4, code);
        doc->SetValue(kHotKeySection, std::to_string(counter++), jt6os::EncodeProfileStruct(record));
    }
    doc->SetValue(kConfigSection, kVolumeKey, std::to_string(state.volume));
    doc->SetValue(kConfigSection, kTopMostKey, std::to_string(state.topMost));
    doc->SetValue(kConfigSection, kEnableHotKeyKey, std::to_string(state.enableHotKey));
    return Store(state.settingsPath, *doc);
}

bool WriteVolumeSetting(const SoundBoardState& state) { return WriteConfigValue(state, kVolumeKey, state.volume); }

bool WriteHotkeySwitchSetting(const SoundBoardState& state)
{
    return WriteConfigValue(state, kEnableHotKeyKey, state.enableHotKey);
}

namespace {

// Saves the file that holds the hotkey of `id`; a failure is logged, not shown.
void SaveHotkeysOf(SoundBoardState& state, int32_t id)
{
    if (IsUserSoundId(id))
        (void)SaveUserSounds(state);
    else
        (void)SaveBoardSettings(state);
}

} // namespace

void SetHotkeyCode(SoundBoardState& state, int32_t id, HotkeyCode code)
{
    if (code == 0) {
        RemoveHotkeyCode(state, id);
        return;
    }
    state.hotkeys.Set(id, code);
    SaveHotkeysOf(state, id);
}

void RemoveHotkeyCode(SoundBoardState& state, int32_t id)
{
    if (state.hotkeys.Remove(id))
        SaveHotkeysOf(state, id);
}
