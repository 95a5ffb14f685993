// "My sounds" with the real program: sound files made here with sox are
// added through --add, the session-bus interface and a drop on the window,
// then clicked, given hotkeys, kept over a restart and removed. What plays is
// recorded from a null sink of the test's own and compared with a decode of
// the file by sox; its loudness is measured with libebur128.
#include "platform/audio/SoundImport.h"
#include "tests/e2e/board/SettingsFile.h"
#include "tests/e2e/remote/PrivateBus.h"
#include "tests/e2e/support/BoardWindow.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/x11/XProbe.h"
#include "tests/support/x11/XdndSource.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::VisibleWindowsOf;
using jt6test::XProbe;
namespace fs = std::filesystem;

namespace {

constexpr int kDefaultVolume = 76;
constexpr const char* kName = "com.velkor.jt6";

// Where things are in the main window (357 x 500): the tab strip's tabs
// (kTabWidth wide, a pixel apart, from x 16) and the sound buttons in two
// columns, a row every 55 pixels.
using Point = jt6test::BoardWindow::Point;
using jt6test::BoardWindow;
constexpr int kTabWidth = 54;
Point TabAt(int index) { return {16 + index * (kTabWidth + 1) + kTabWidth / 2, 81}; }
constexpr int kMySoundsTab = 5;
Point ButtonAt(int index) { return {index % 2 == 0 ? 101 : 256, 119 + 55 * (index / 2)}; }
constexpr Point kStop{40, 466};

// One entry of the list file mysounds.ini: <id>=<hotkey code>|<clip file>|<caption>.
struct ListedSound {
    int id = 0;
    std::uint32_t hotkey = 0;
    std::string file, caption;
};

std::vector<ListedSound> ReadList(const fs::path& path)
{
    std::vector<ListedSound> sounds;
    std::ifstream in(path);
    static const std::regex entry(R"(^(\d+)=(\d*)\|([^|]*)\|(.*)$)");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, entry))
            sounds.push_back({std::stoi(m[1]), std::uint32_t(std::stoul("0" + m[2].str())), m[3], m[4]});
    }
    return sounds;
}

// Waits until `check` holds for the list file; true when it held within `timeout`.
bool WaitForList(const fs::path& path, const std::function<bool(const std::vector<ListedSound>&)>& check,
                 std::chrono::milliseconds timeout)
{
    // The program makes its data folder when it starts.
    const fs::path folder = path.parent_path();
    if (!fs::exists(folder)
        && !jt6test::WaitForFolder(
            folder.parent_path(), [&] { return fs::exists(folder); }, timeout))
        return false;
    return jt6test::WaitForFolder(
        folder, [&] { return check(ReadList(path)); }, timeout);
}

std::vector<unsigned char> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Integrated loudness (LUFS) of 48 kHz mono samples.
double Loudness(const std::vector<int16_t>& samples, std::size_t from, std::size_t count)
{
    ebur128_state* state = ebur128_init(1, 48000, EBUR128_MODE_I);
    count = std::min(count, samples.size() - std::min(from, samples.size()));
    ebur128_add_frames_short(state, samples.data() + from, count);
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

class MySoundsE2ETest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.Connected()) << "needs the test stack's X server";
        ASSERT_TRUE(sink_.loaded()) << "needs the test stack's sound server";
        ASSERT_TRUE(bus_.ok()) << "dbus-daemon cannot start a session bus";
        session_ =
            std::make_unique<jt6test::UserSession>(std::vector<std::string>{"PULSE_SINK=" + sink_.name(), bus_.env()});
        std::string pattern = (fs::temp_directory_path() / "jt6-mysounds.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        files_ = pattern;
        ASSERT_TRUE(recorder_.start());
    }
    void TearDown() override
    {
        StopBoard();
        fs::remove_all(files_);
    }

    fs::path listPath() const { return session_->dataFolder() / "mysounds.ini"; }
    fs::path clipFolder() const { return session_->dataFolder() / "sounds"; }

    // Starts the program, waits until it owns the board's name and shows its
    // window, and opens "My sounds".
    void StartBoard(const std::vector<std::string>& args = {})
    {
        program_ = session_->start(JT6_PROGRAM, args);
        int code = 0;
        runCommand(bus_.on({"gdbus", "wait", "--session", "--timeout", "20", kName}), &code);
        ASSERT_EQ(code, 0) << "the program did not take " << kName;
        window_ = jt6test::WaitForShownWindow(program_.pid());
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(x_.WaitState(window_, "_NET_WM_STATE_ABOVE", false, 5s));
        Click(TabAt(kMySoundsTab));
    }
    void StopBoard()
    {
        if (program_.running()) {
            program_.signal(SIGTERM);
            EXPECT_EQ(program_.wait(10s), 0);
        }
    }

    // Makes `name` in the test's folder with sox from `synth` (the effect's
    // arguments) and the output options before the name.
    fs::path MakeSound(const std::string& name, const std::vector<std::string>& output,
                       const std::vector<std::string>& synth)
    {
        const fs::path path = files_ / name;
        std::vector<std::string> argv{"sox", "-V1", "-n"};
        argv.insert(argv.end(), output.begin(), output.end());
        argv.push_back(path.string());
        argv.push_back("synth");
        argv.insert(argv.end(), synth.begin(), synth.end());
        int code = -1;
        runCommand(argv, &code);
        EXPECT_EQ(code, 0) << "sox could not make " << name;
        return path;
    }
    // The file as sox decodes it: mono 16-bit samples at 48 kHz.
    std::vector<int16_t> Decode(const fs::path& path)
    {
        const fs::path wav = files_ / (path.filename().string() + ".ref.wav");
        int code = -1;
        runCommand({"sox", path.string(), "-r", "48000", "-c", "1", "-b", "16", "-e", "signed-integer", wav.string(),
                    "remix", "-"},
                   &code);
        EXPECT_EQ(code, 0) << "sox could not decode " << path;
        return jt6test::WaveSamples(FileBytes(wav));
    }

    int Action(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        return session_->run(JT6_PROGRAM, args, output);
    }
    int Call(const std::string& method, const std::vector<std::string>& args, std::string* output = nullptr)
    {
        return bus_.callBoard(method, args, output);
    }

    BoardWindow Window() { return BoardWindow(x_, program_.pid(), window_); }
    void Click(Point at, int button = 1) { Window().Click(at, button); }
    XProbe::Rect OpenMenu(int index) { return Window().OpenMenu(ButtonAt(index)); }

    bool WaitForSounds(std::size_t count)
    {
        return WaitForList(
            listPath(), [&](const std::vector<ListedSound>& s) { return s.size() == count; }, 60s);
    }

    std::size_t Recorded() { return recorder_.recorded(); }
    // Expects `reference` (the file's own decode) as the first sound after
    // `from`, at the built-ins' loudness.
    void ExpectHeard(std::size_t from, const std::vector<int16_t>& reference, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::vector<int16_t> rec = recorder_.recordSound(from, 1.2, 15s);
        // The decode brought to the built-ins' loudness and played at the volume.
        const double levelling =
            std::pow(10.0, (libQVAudio::kImportLoudnessLufs - Loudness(reference, 0, reference.size())) / 20);
        const jt6test::ClipMatch match =
            jt6test::MatchClip(rec, reference, levelling * jt6test::VolumeGain(kDefaultVolume), from, 48000);
        ASSERT_TRUE(match.found) << "nothing was heard";
        EXPECT_GT(match.correlation, 0.9) << "what was heard is not the file's sound";
        // The loudness before the volume: the board's gain taken out again.
        const double heard = Loudness(rec, match.at, 48000) - 20 * std::log10(jt6test::VolumeGain(kDefaultVolume));
        EXPECT_NEAR(heard, libQVAudio::kImportLoudnessLufs, 1.0) << "not at the built-in clips' loudness";
    }

    jt6test::XProbe x_;
    jt6test::PrivateSink sink_;
    jt6test::PrivateBus bus_;
    jt6test::SinkRecorder recorder_{sink_.name(), 480};
    std::unique_ptr<jt6test::UserSession> session_;
    ChildProcess program_;
    std::uint32_t window_ = 0;
    fs::path files_;
};

TEST_F(MySoundsE2ETest, FilesAddedEveryWayBecomeButtonsThatPlayTheirSound)
{
    // Four formats, each a sweep of its own, so that no two correlate.
    const fs::path flac = MakeSound("Sweep up.flac", {"-r", "48000", "-c", "1"}, {"1.5", "sine", "300-1500"});
    const fs::path ogg = MakeSound("sweep-down.ogg", {"-r", "48000", "-c", "1"}, {"1.5", "sine", "1800-400"});
    const fs::path mp3 =
        MakeSound("square.mp3", {"-r", "44100", "-c", "1"}, {"1.5", "square", "200-600", "vol", "0.3"});
    const fs::path wav = MakeSound("stereo 44k.wav", {"-r", "44100", "-c", "2", "-b", "16"},
                                   {"1.5", "sine", "500-900", "sine", "700-1100"});
    StartBoard();

    std::string output;
    EXPECT_EQ(Action({"--add", flac.string(), ogg.string()}, &output), 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(Call("com.velkor.jt6.Board.AddSound", {mp3.string()}, &output), 0) << output;
    EXPECT_TRUE(std::regex_search(output, std::regex(R"(^\(uint32 6\d\d\d,\))"))) << output;
    const XProbe::Rect area = x_.ScreenRect(window_);
    jt6test::XdndSource dnd;
    ASSERT_TRUE(dnd.Connected());
    EXPECT_EQ(dnd.Drop(window_, area.x + area.width / 2, area.y + 250, {"file://" + wav.string()}, 10s), "");
    ASSERT_TRUE(WaitForSounds(4));

    const std::vector<ListedSound> list = ReadList(listPath());
    std::vector<std::string> captions;
    for (const ListedSound& sound : list) {
        captions.push_back(sound.caption);
        EXPECT_TRUE(fs::is_regular_file(clipFolder() / sound.file)) << sound.file;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Sweep up", "sweep-down", "square", "stereo 44k"}));
    // The interface lists them after the built-in sounds, with their captions.
    ASSERT_EQ(Action({"--list"}, &output), 0) << output;
    EXPECT_NE(output.find(std::to_string(list[0].id) + "\t\tSweep up\t\t\n"), std::string::npos) << output;

    const fs::path files[] = {flac, ogg, mp3, wav};
    for (int i = 0; i < 4; ++i) {
        const std::size_t from = Recorded();
        Click(ButtonAt(i));
        ExpectHeard(from, Decode(files[i]), files[i].filename().string());
        Click(kStop);
    }
}

TEST_F(MySoundsE2ETest, AHotkeyOnAUserSoundPlaysFromAnotherWindowAndATakenOneShowsTheTip)
{
    const fs::path flac = MakeSound("chirp.flac", {"-r", "48000", "-c", "1"}, {"1.5", "sine", "400-1600"});
    const fs::path ogg = MakeSound("other.ogg", {"-r", "48000", "-c", "1"}, {"1.5", "sine", "1500-500"});
    StartBoard();
    ASSERT_EQ(Action({"--add", flac.string(), ogg.string()}), 0);
    ASSERT_TRUE(WaitForSounds(2));

    // A sound without a hotkey: "Save to device", "Set hotkey", "Rename", "Remove".
    Window().EnterHotkey(OpenMenu(0), 1, "ctrl+shift+F6");
    ASSERT_TRUE(WaitForList(
        listPath(), [](const std::vector<ListedSound>& s) { return s.size() == 2 && s[0].hotkey != 0; }, 10s));
    const std::vector<ListedSound> stored = ReadList(listPath());

    const std::uint32_t other = x_.OpenWindow("another program");
    runCommand({"xdotool", "windowactivate", "--sync", std::to_string(other)});
    ASSERT_TRUE(x_.WaitActive(other, 5s));
    const std::size_t from = Recorded();
    BoardWindow::Key("ctrl+shift+F6");
    ExpectHeard(from, Decode(flac), "the hotkey");
    Click(kStop);

    // The same combination on the second sound is taken: the tip shows, nothing changes.
    Window().EnterHotkey(OpenMenu(1), 1, "ctrl+shift+F6");
    EXPECT_TRUE(Window().WaitForNamedWindow("^tip$")) << "no tip showed";
    EXPECT_EQ(ReadList(listPath())[1].hotkey, 0u);
    EXPECT_EQ(ReadList(listPath())[0].hotkey, stored[0].hotkey);
}

TEST_F(MySoundsE2ETest, SoundsSurviveARestartAndRemoveDeletesTheSoundAndItsFile)
{
    const fs::path flac = MakeSound("keep me.flac", {"-r", "48000", "-c", "1"}, {"1.5", "sine", "300-1200"});
    // Without a running board, --add starts one that adds the file.
    program_ = session_->start(JT6_PROGRAM, {"--add", flac.string()});
    ASSERT_TRUE(WaitForSounds(1));
    const std::vector<ListedSound> before = ReadList(listPath());
    const std::optional<SettingsFile> settings = SettingsFile::Read(session_->dataFolder() / "jt6config.ini");
    StopBoard();

    StartBoard();
    EXPECT_EQ(ReadList(listPath())[0].caption, "keep me");
    std::size_t from = Recorded();
    Click(ButtonAt(0));
    ExpectHeard(from, Decode(flac), "after the restart");
    Click(kStop);

    // "Remove" and the confirmation's first button.
    const XProbe::Rect menu = OpenMenu(0);
    const std::vector<std::uint32_t> shown = VisibleWindowsOf(program_.pid());
    BoardWindow::ClickOnScreen(BoardWindow::MenuItem(menu, 3));
    Window().WaitForNewWindow(shown);
    BoardWindow::Key("Return");
    ASSERT_TRUE(WaitForSounds(0));
    EXPECT_FALSE(fs::exists(clipFolder() / before[0].file));
    // The settings file is the Windows program's and stays as it was.
    const std::optional<SettingsFile> after = SettingsFile::Read(session_->dataFolder() / "jt6config.ini");
    ASSERT_TRUE(settings && after);
    EXPECT_EQ(after->hotkeys(), settings->hotkeys());
}

TEST_F(MySoundsE2ETest, ATextFileNamedMp3IsRefusedWithAMessageAndStoresNothing)
{
    const fs::path fake = files_ / "not a sound.mp3";
    std::ofstream(fake) << "This is a text file that only claims to be an MP3.\n";
    StartBoard();

    // --add and the interface's AddSound, each answered once the board's
    // message box about the file is closed.
    const struct {
        std::vector<std::string> argv;
        std::string expected;
    } ways[] = {
        {{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", JT6_PROGRAM, "--add", fake.string()},
         "velkor-jt6: " + fake.string() + ": "},
        {{"/usr/bin/env", bus_.env(), "gdbus", "call", "--session", "--dest", kName, "--object-path", "/com/velkor/jt6",
          "--method", "com.velkor.jt6.Board.AddSound", fake.string()},
         "com.velkor.jt6.Error.SoundRefused"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.expected);
        const std::vector<std::uint32_t> shown = VisibleWindowsOf(program_.pid());
        const fs::path log = files_ / (way.argv.front() == "/bin/sh" ? "add.log" : "call.log");
        ChildProcess adding;
        ASSERT_TRUE(adding.start(way.argv, session_->env(), log.string()));
        EXPECT_GT(Window().WaitForNewWindow(shown).width, 0) << "no message box";
        BoardWindow::Key("Return");
        EXPECT_NE(adding.wait(20s).value_or(-1), 0);
        std::ifstream in(log);
        const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(output.find(way.expected), std::string::npos) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    EXPECT_TRUE(ReadList(listPath()).empty());
    EXPECT_TRUE(!fs::exists(clipFolder()) || fs::is_empty(clipFolder()));

    // A relative path is refused before anything is opened.
    std::string output;
    EXPECT_NE(Call("com.velkor.jt6.Board.AddSound", {"not a sound.mp3"}, &output), 0);
    EXPECT_NE(output.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos) << output;
}

} // namespace
