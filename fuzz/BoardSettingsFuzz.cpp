// The settings file: whatever jt6config.ini holds, loading it, saving the
// result and loading that again gives the same settings; from the second save
// on, the file stays the same bytes. (The first save may still move the
// rewritten "HotKey" section behind the others.)
#include "QuietLog.h"
#include "TempFile.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr SOUI::ResourcePack kNoClips{nullptr, 0};

struct Settings {
    int volume;
    int topMost;
    int enableHotKey;
    std::map<int32_t, HotkeyCode> hotkeys;
    bool operator==(const Settings&) const = default;
};

Settings Load()
{
    SoundBoardState state;
    LoadBoardSettings(state, jt6fuzz::ScratchFolder(), kNoClips);
    if (!SaveBoardSettings(state))
        std::abort();
    return {state.volume, state.topMost, state.enableHotKey, {state.hotkeys.begin(), state.hotkeys.end()}};
}

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = BoardSettingsPath(jt6fuzz::ScratchFolder());
    jt6fuzz::WriteScratchFile(path, data, size);
    const Settings first = Load();
    if (first.volume < 0 || first.volume > 100)
        std::abort();
    const Settings second = Load();
    const std::vector<char> saved = FileBytes(path);
    const Settings third = Load();
    if (!(second == first) || !(third == first) || FileBytes(path) != saved)
        std::abort();
    return 0;
}
