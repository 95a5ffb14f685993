// Where the real program's sound goes, under the test stack: the tray menu's
// "Output" sub-menu over two null sinks of the test's own, the virtual
// microphone over a default source that plays a test tone, and overlapping
// sounds, each heard on the monitors and compared with the built-in clips.
// The menu is opened as a panel does (the tray item's ContextMenu) and
// clicked with xdotool.
#include "ClipsPack.h"
#include "platform/core/ResourcePack.h"
#include "tests/e2e/board/SettingsFile.h"
#include "tests/e2e/shell/SniWatcher.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <numbers>
#include <sstream>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::SinkRecorder;

namespace {

constexpr int kDefaultVolume = 76;
constexpr auto kStartTimeout = 20s;
constexpr const char* kMicDescription = "VELKOR JT6 Mic";
constexpr double kToneHz = 440;

// The tray menu, opened at a fixed point: items of 26 pixels below a margin
// of 5, a separator of 5 after the second.
constexpr int kMenuX = 200, kMenuY = 200;
constexpr int kItemHeight = 26, kMargin = 5, kSeparator = 5;
enum TrayItem { kShow, kExit, kOutput, kVirtualMic, kOverlap };
int TrayItemY(int item) { return kMargin + kItemHeight * item + (item >= kOutput ? kSeparator : 0) + kItemHeight / 2; }

std::vector<int16_t> Clip(const char* name)
{
    const SOUI::ResourceEntry* entry = SOUI::FindResource(jt6pack_Clips(), "WAVE", name);
    return entry ? jt6test::WaveSamples(entry->bytes()) : std::vector<int16_t>{};
}

std::string Pactl(const std::vector<std::string>& args, int* code = nullptr)
{
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, code);
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A module loaded into the sound server for the test, unloaded with the object.
class ServerModule {
public:
    explicit ServerModule(std::vector<std::string> args)
    {
        args.insert(args.begin(), "load-module");
        int code = -1;
        const std::string out = Pactl(args, &code);
        if (code == 0)
            index_ = std::atol(out.c_str());
    }
    ~ServerModule() { Unload(); }
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    bool loaded() const { return index_ >= 0; }
    void Unload()
    {
        if (index_ >= 0)
            Pactl({"unload-module", std::to_string(index_)});
        index_ = -1;
    }

private:
    long index_ = -1;
};

// Names of the server's sinks, in its order.
std::vector<std::string> SinkNames()
{
    std::vector<std::string> names;
    std::istringstream in(Pactl({"list", "short", "sinks"}));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string index, name;
        if (fields >> index >> name)
            names.push_back(name);
    }
    return names;
}

// Names of the server's sources described as `description`.
std::vector<std::string> SourcesDescribed(const std::string& description)
{
    std::vector<std::string> names;
    std::istringstream in(Pactl({"list", "sources"}));
    std::string name;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        const std::string_view field = std::string_view(line).substr(start);
        if (field.starts_with("Name: "))
            name = std::string(field.substr(6));
        else if (field == "Description: " + description)
            names.push_back(name);
    }
    return names;
}

// The server's index of the source of that name, or -1.
long SourceIndex(const std::string& name)
{
    std::istringstream in(Pactl({"list", "short", "sources"}));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long index = -1;
        std::string field;
        if (fields >> index >> field && field == name)
            return index;
    }
    return -1;
}

// Waits until the server has `count` sources described as the virtual
// microphone; true when it had them within 10 s.
bool WaitForMicCount(std::size_t count)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (SourcesDescribed(kMicDescription).size() == count)
            return true;
        runCommand({"sleep", "0.05"});
    }
    return false;
}

// Amplitude (full scale 1) of the `hz` component of a run of 48 kHz samples.
double ToneLevel(const std::vector<int16_t>& samples, std::size_t from, std::size_t count, double hz)
{
    double re = 0, im = 0;
    const std::size_t end = std::min(samples.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        const double phase = 2 * std::numbers::pi * hz * double(i) / 48000.0;
        re += samples[i] / 32768.0 * std::cos(phase);
        im += samples[i] / 32768.0 * std::sin(phase);
    }
    return end > from ? 2 * std::hypot(re, im) / double(end - from) : 0;
}

// A recording fitted as the sum of two clips: `first` and `second` start at
// recording indices `at1` and `at2`. The gains of each and how well the sum
// of both matches the recording.
struct MixFit {
    double first = 0, second = 0, correlation = 0;
};

MixFit FitMix(const std::vector<int16_t>& rec, const std::vector<int16_t>& first, long at1,
              const std::vector<int16_t>& second, long at2, long from, long count)
{
    auto sample = [](const std::vector<int16_t>& clip, long i) {
        return i >= 0 && i < long(clip.size()) ? clip[i] / 32768.0 : 0.0;
    };
    double s11 = 0, s22 = 0, s12 = 0, r1 = 0, r2 = 0, rr = 0;
    const long end = std::min<long>(long(rec.size()), from + count);
    for (long n = from; n < end; ++n) {
        const double a = sample(first, n - at1), b = sample(second, n - at2), r = rec[n] / 32768.0;
        s11 += a * a, s22 += b * b, s12 += a * b, r1 += r * a, r2 += r * b, rr += r * r;
    }
    const double det = s11 * s22 - s12 * s12;
    if (det <= 0 || rr <= 0)
        return {};
    MixFit fit;
    fit.first = (r1 * s22 - r2 * s12) / det;
    fit.second = (r2 * s11 - r1 * s12) / det;
    const double explained = fit.first * r1 + fit.second * r2;
    fit.correlation = explained > 0 ? std::sqrt(explained / rr) : 0;
    return fit;
}

// The start of `second` in the recording, searched from `from` on over half
// a second with `first` (starting at `at1`) in the fit: the offset whose fit
// of 200 ms from the clip's first loud sample explains the most.
long FindSecondClip(const std::vector<int16_t>& rec, const std::vector<int16_t>& first, long at1,
                    const std::vector<int16_t>& second, long from)
{
    const long onset = long(jt6test::firstAbove(second, 0.05));
    long best = from;
    double bestCorrelation = -1;
    for (long at2 = from - onset; at2 < from - onset + 24000; ++at2) {
        const MixFit fit = FitMix(rec, first, at1, second, at2, at2 + onset, 9600);
        if (fit.second > 0 && fit.correlation > bestCorrelation) {
            bestCorrelation = fit.correlation;
            best = at2;
        }
    }
    return best;
}

class OutputE2ETest : public testing::Test {
protected:
    static void SetUpTestSuite() { SniWatcher::MakeApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(x_.Connected()) << "needs the test stack's X server";
        ASSERT_TRUE(watcher_.ok()) << "needs the test stack's session bus";
        ASSERT_TRUE(sinkA_.loaded() && sinkB_.loaded()) << "needs the test stack's sound server";
        defaultSink_ = Trimmed(Pactl({"get-default-sink"}));
        defaultSource_ = Trimmed(Pactl({"get-default-source"}));
        Pactl({"set-default-sink", kSinkA});
        session_ =
            std::make_unique<jt6test::UserSession>(std::vector<std::string>{std::string("PULSE_SINK=") + kSinkA});
        ASSERT_TRUE(recorderA_.start());
        ASSERT_TRUE(recorderB_.start());
    }
    void TearDown() override
    {
        Stop();
        Pactl({"set-default-sink", defaultSink_});
        Pactl({"set-default-source", defaultSource_});
    }

    // Starts the program in the tray and waits until its loop runs and its
    // bus name is taken.
    void Start()
    {
        program_ = session_->start(JT6_PROGRAM, {"-hide"});
        item_ = watcher_.waitForItem(kStartTimeout);
        ASSERT_FALSE(item_.empty()) << "no tray item registered";
        ASSERT_TRUE(SniWatcher::callItem(item_, "SecondaryActivate"));
        int code = -1;
        runCommand({"gdbus", "wait", "--session", "--timeout", "20", "com.velkor.jt6"}, &code);
        ASSERT_EQ(code, 0) << "the board did not take its bus name";
    }
    void Stop()
    {
        if (!program_.running())
            return;
        program_.signal(SIGTERM);
        EXPECT_EQ(program_.wait(10s), 0);
        EXPECT_TRUE(watcher_.waitForItemGone(item_, 10s));
    }

    // Opens the tray menu and waits until it shows; its area on the screen.
    jt6test::XProbe::Rect OpenTrayMenu()
    {
        runCommand({"xdotool", "mousemove", "--sync", std::to_string(kMenuX), std::to_string(kMenuY)});
        EXPECT_TRUE(SniWatcher::callItem(item_, "ContextMenu", kMenuX, kMenuY));
        const std::uint32_t menu = jt6test::WaitForWindowAt(program_.pid(), kMenuX, kMenuY);
        EXPECT_NE(menu, 0u) << "no tray menu";
        return menu ? x_.ScreenRect(menu) : jt6test::XProbe::Rect{};
    }
    static void ClickAt(int x, int y)
    {
        runCommand({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void ClickTrayItem(TrayItem item)
    {
        const jt6test::XProbe::Rect menu = OpenTrayMenu();
        ASSERT_GT(menu.width, 0);
        ClickAt(menu.x + 40, menu.y + TrayItemY(item));
    }
    // Chooses item `index` of the Output sub-menu (0 is "System default").
    void ChooseOutput(int index)
    {
        const jt6test::XProbe::Rect menu = OpenTrayMenu();
        ASSERT_GT(menu.width, 0);
        runCommand({"xdotool", "mousemove", "--sync", std::to_string(menu.x + 40),
                    std::to_string(menu.y + TrayItemY(kOutput))});
        // The sub-menu opens beside its item, level with it.
        const int subX = menu.x + menu.width;
        const int subY = menu.y + TrayItemY(kOutput) - kItemHeight / 2 - kMargin;
        ASSERT_NE(jt6test::WaitForWindowAt(program_.pid(), subX, subY), 0u) << "no Output sub-menu";
        ClickAt(subX + 40, subY + kMargin + kItemHeight * index + kItemHeight / 2);
    }
    // The sub-menu index of a sink: after "System default", the server's
    // sinks in its order.
    static int OutputIndex(const std::string& sink)
    {
        const std::vector<std::string> names = SinkNames();
        return 1 + int(std::find(names.begin(), names.end(), sink) - names.begin());
    }

    static void Play(const char* sound)
    {
        int code = -1;
        const std::string out = runCommand({"gdbus", "call", "--session", "--dest", "com.velkor.jt6", "--object-path",
                                            "/com/velkor/jt6", "--method", "com.velkor.jt6.Board.Play", sound},
                                           &code);
        EXPECT_EQ(code, 0) << out;
    }

    std::filesystem::path settingsPath() const { return session_->dataFolder() / "jt6config.ini"; }
    bool WaitForOutputKey(const char* key, const std::optional<std::string>& value)
    {
        return WaitForSettings(
            settingsPath(), [&](const SettingsFile& f) { return f.value("Output", key) == value; }, 10s);
    }

    // Plays `clip` and expects it on `heard` and silence on `silent`.
    void ExpectPlayedOn(SinkRecorder& heard, SinkRecorder& silent, const char* clip)
    {
        // The recording of `silent` may lag behind the server on a loaded
        // machine: what it heard before must be over in it first.
        constexpr std::size_t kSettled = 9600;
        ASSERT_TRUE(silent.waitUntil(
            [&](const std::vector<int16_t>& s) {
                return s.size() >= kSettled && jt6test::rms(s, s.size() - kSettled) == 0;
            },
            15s))
            << "the other output does not fall silent";
        const std::size_t from = heard.recorded(), quietFrom = silent.recorded();
        Play(clip);
        const std::vector<int16_t> rec = heard.recordSound(from, 1.0, 15s);
        const jt6test::ClipMatch match =
            jt6test::MatchClip(rec, Clip(clip), jt6test::VolumeGain(kDefaultVolume), from, 24000);
        ASSERT_TRUE(match.found) << "nothing was heard";
        EXPECT_GT(match.correlation, 0.9) << "what was heard is not " << clip;
        std::vector<int16_t> quiet;
        silent.waitUntil(
            [&](const std::vector<int16_t>& s) {
                quiet = s;
                return s.size() >= quietFrom + 72000;
            },
            15s);
        EXPECT_LT(jt6test::rms(quiet, quietFrom), 0.001) << "the other output heard it too";
    }

    static constexpr const char* kSinkA = "jt6_output_a";
    static constexpr const char* kSinkB = "jt6_output_b";

    jt6test::XProbe x_;
    SniWatcher watcher_;
    ServerModule sinkA_{{"module-null-sink", std::string("sink_name=") + kSinkA, "rate=48000", "channels=2",
                         "norewinds=1", "sink_properties=device.description=Output_A"}};
    ServerModule sinkB_{{"module-null-sink", std::string("sink_name=") + kSinkB, "rate=48000", "channels=2",
                         "norewinds=1", "sink_properties=device.description=Output_B"}};
    SinkRecorder recorderA_{kSinkA};
    SinkRecorder recorderB_{kSinkB};
    std::string defaultSink_, defaultSource_;
    std::unique_ptr<jt6test::UserSession> session_;
    ChildProcess program_;
    std::string item_;
};

TEST_F(OutputE2ETest, ChosenOutputHearsTheNextSoundAfterARestartTooAndFallsBackWhenItGoes)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectPlayedOn(recorderA_, recorderB_, "ZCR_GG1");

    ASSERT_NO_FATAL_FAILURE(ChooseOutput(OutputIndex(kSinkB)));
    ASSERT_TRUE(WaitForOutputKey("Device", std::string(kSinkB)));
    ExpectPlayedOn(recorderB_, recorderA_, "ZCR_GG1");

    Stop();
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectPlayedOn(recorderB_, recorderA_, "ZCR_GG1");

    // The chosen output goes: the default hears the next sound, and the
    // choice is kept for when it returns.
    ASSERT_TRUE(recorderB_.stop().size() > 0);
    sinkB_.Unload();
    const std::size_t from = recorderA_.recorded();
    Play("ZCR_GG1");
    const std::vector<int16_t> rec = recorderA_.recordSound(from, 1.0, 15s);
    const jt6test::ClipMatch match =
        jt6test::MatchClip(rec, Clip("ZCR_GG1"), jt6test::VolumeGain(kDefaultVolume), from, 24000);
    ASSERT_TRUE(match.found) << "the default output heard nothing";
    EXPECT_GT(match.correlation, 0.9);
    EXPECT_EQ(SettingsFile::Read(settingsPath()).value_or(SettingsFile{}).value("Output", "Device"),
              std::string(kSinkB));

    // "System default" takes the key away again.
    ASSERT_NO_FATAL_FAILURE(ChooseOutput(0));
    EXPECT_TRUE(WaitForOutputKey("Device", std::nullopt));
}

TEST_F(OutputE2ETest, VirtualMicrophoneCarriesClipAndMicrophoneAndIsNeverLeftOrDoubled)
{
    ServerModule toneSource{{"module-sine-source", "source_name=jt6_test_tone", "rate=48000", "frequency=440"}};
    ASSERT_TRUE(toneSource.loaded());
    Pactl({"set-default-source", "jt6_test_tone"});
    Pactl({"set-source-volume", "jt6_test_tone", "30%"});

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(SourcesDescribed(kMicDescription).empty());
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(kVirtualMic));
    ASSERT_TRUE(WaitForMicCount(1)) << "no source \"" << kMicDescription << "\"";
    ASSERT_TRUE(WaitForOutputKey("VirtualMic", "1"));

    // Recorded from the new device: the tone before the clip, then the clip
    // with the tone; the chosen output hears the clip as well.
    SinkRecorder mic(SinkRecorder::Source{SourcesDescribed(kMicDescription)[0]});
    ASSERT_TRUE(mic.start());
    ASSERT_TRUE(mic.waitUntil([](const std::vector<int16_t>& s) { return s.size() >= 24000; }, 10s));
    const std::size_t from = mic.recorded(), outFrom = recorderA_.recorded();
    Play("ZCR_GG1");
    const std::vector<int16_t> rec = mic.recordSound(from, 1.0, 15s);
    const std::vector<int16_t> clip = Clip("ZCR_GG1");
    const jt6test::ClipMatch match = jt6test::MatchClip(rec, clip, jt6test::VolumeGain(kDefaultVolume), from, 24000);
    ASSERT_TRUE(match.found) << "the virtual microphone carried no clip";
    EXPECT_GT(match.correlation, 0.9);
    const double tone = ToneLevel(rec, from - 9600, 9600, kToneHz);
    EXPECT_GT(tone, 0.01) << "the microphone is not in the mix";
    // With the clip, the tone goes on: what is left of the recording without the clip.
    std::vector<int16_t> rest(rec.begin() + long(match.at), rec.begin() + long(match.at) + 24000);
    const double clipGain = match.level * jt6test::VolumeGain(kDefaultVolume);
    for (std::size_t i = 0; i < rest.size() && match.clipAt + i < clip.size(); ++i)
        rest[i] = int16_t(std::clamp(std::lround(rest[i] - clipGain * clip[match.clipAt + i]), -32768L, 32767L));
    EXPECT_GT(ToneLevel(rest, 0, rest.size(), kToneHz), tone / 2);
    const jt6test::ClipMatch heard = jt6test::MatchClip(recorderA_.recordSound(outFrom, 1.0, 15s), clip,
                                                        jt6test::VolumeGain(kDefaultVolume), outFrom, 24000);
    EXPECT_TRUE(heard.found && heard.correlation > 0.9) << "the output did not hear the clip";
    mic.stop();

    // Off removes it; exit removes it.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(kVirtualMic));
    EXPECT_TRUE(WaitForMicCount(0));
    EXPECT_TRUE(WaitForOutputKey("VirtualMic", "0"));
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(kVirtualMic));
    EXPECT_TRUE(WaitForMicCount(1));
    Stop();
    EXPECT_TRUE(WaitForMicCount(0)) << "the device outlived the program";

    // Killed, the program leaves the device behind; the next start replaces
    // it (a new index) and makes no second one.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForMicCount(1)) << "the stored choice did not bring the device back";
    program_.signal(SIGKILL);
    (void)program_.wait(10s);
    EXPECT_TRUE(watcher_.waitForItemGone(item_, 10s));
    const std::string left = SourcesDescribed(kMicDescription).at(0);
    const long leftIndex = SourceIndex(left);
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int attempt = 0; attempt < 200 && SourceIndex(left) == leftIndex; ++attempt)
        runCommand({"sleep", "0.05"});
    ASSERT_TRUE(WaitForMicCount(1));
    EXPECT_NE(SourceIndex(left), leftIndex) << "the device the killed program left is still there";
    SinkRecorder again(SinkRecorder::Source{SourcesDescribed(kMicDescription)[0]});
    ASSERT_TRUE(again.start());
    const std::size_t againFrom = again.recorded();
    Play("ZCR_GG1");
    const jt6test::ClipMatch carried = jt6test::MatchClip(again.recordSound(againFrom, 1.0, 15s), clip,
                                                          jt6test::VolumeGain(kDefaultVolume), againFrom, 24000);
    EXPECT_TRUE(carried.found && carried.correlation > 0.9);
    EXPECT_EQ(SourcesDescribed(kMicDescription).size(), 1u);
}

TEST_F(OutputE2ETest, OverlappingSoundsMixTwoClipsAndOffTheSecondSilencesTheFirst)
{
    const std::vector<int16_t> first = Clip("ZCR_CCYX"), second = Clip("ZCR_GG1");
    const double gain = jt6test::VolumeGain(kDefaultVolume);
    // Two clips 300 ms apart; the fit of both over the 500 ms after the second starts.
    auto playTwo = [&] {
        const std::size_t from = recorderA_.recorded();
        Play("ZCR_CCYX");
        std::vector<int16_t> rec = recorderA_.recordSound(from, 0.3, 15s);
        const jt6test::ClipMatch match = jt6test::MatchClip(rec, first, gain, from, 9600);
        EXPECT_TRUE(match.found && match.correlation > 0.9) << "the first clip was not heard";
        const long at1 = long(match.at) - long(match.clipAt);
        const std::size_t secondFrom = recorderA_.recorded();
        Play("ZCR_GG1");
        recorderA_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                rec = s;
                return s.size() >= secondFrom + 48000;
            },
            15s);
        const long at2 = FindSecondClip(rec, first, at1, second, long(secondFrom));
        const long onset = long(jt6test::firstAbove(second, 0.05));
        return FitMix(rec, first, at1, second, at2, at2 + onset + 480, 24000);
    };

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(kOverlap));
    ASSERT_TRUE(WaitForOutputKey("Overlap", "1"));
    const MixFit both = playTwo();
    EXPECT_GT(both.correlation, 0.9) << "the mix is not the two clips";
    EXPECT_GT(both.first, 0.5 * gain) << "the first clip was silenced";
    EXPECT_GT(both.second, 0.5 * gain);

    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(kOverlap));
    ASSERT_TRUE(WaitForOutputKey("Overlap", "0"));
    const MixFit one = playTwo();
    EXPECT_GT(one.correlation, 0.9);
    EXPECT_LT(std::abs(one.first), 0.05 * gain) << "the first clip plays on";
    EXPECT_GT(one.second, 0.5 * gain);
}

} // namespace
