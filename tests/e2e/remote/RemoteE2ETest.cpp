// The board controlled from other programs: the real program's session-bus
// interface and its command-line actions, on a session bus of the test's own,
// with the sound recorded from a null sink of the test's own.
#include "ClipsPack.h"
#include "platform/core/ResourcePack.h"
#include "tests/e2e/board/SettingsFile.h"
#include "tests/e2e/remote/BusMonitor.h"
#include "tests/e2e/remote/PrivateBus.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::VisibleWindowsOf;

namespace {

constexpr int kDefaultVolume = 76;
constexpr const char* kObject = "/com/velkor/jt6";
constexpr const char* kName = "com.velkor.jt6";

// Gives the samples of a packed clip, or an empty vector when the pack has no entry of that name.
std::vector<int16_t> Clip(const char* name)
{
    const SOUI::ResourceEntry* entry = SOUI::FindResource(jt6pack_Clips(), "WAVE", name);
    return entry ? jt6test::WaveSamples(entry->bytes()) : std::vector<int16_t>{};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The order of the members matters: recorder_ is built from the name of sink_, so sink_ must come
// before it. program_ is declared last and so destroyed first, while the bus, the sink and the
// session it was started with still exist.
class RemoteE2ETest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.Connected()) << "needs the test stack's X server";
        ASSERT_TRUE(sink_.loaded()) << "needs the test stack's sound server";
        ASSERT_TRUE(bus_.ok()) << "dbus-daemon cannot start a session bus";
        // The session is made here and not as a plain member because its environment needs the
        // sink's name and the bus address, which are worth using once the checks above have
        // passed. PULSE_SINK makes the test's sink the default output of the programs started in
        // it.
        session_ =
            std::make_unique<jt6test::UserSession>(std::vector<std::string>{"PULSE_SINK=" + sink_.name(), bus_.env()});
        ASSERT_TRUE(recorder_.start());
    }
    // Also runs when SetUp failed or a test never started the board, hence the check for a running
    // program. Exit code 0 shows that the program handled SIGTERM itself; a process killed by the
    // signal would not exit with a code of its own.
    void TearDown() override
    {
        if (program_.running()) {
            program_.signal(SIGTERM);
            EXPECT_EQ(program_.wait(10s), 0);
        }
    }

    // Starts the program with `args` and waits until it owns the board's name.
    void StartBoard(const std::vector<std::string>& args)
    {
        program_ = session_->start(JT6_PROGRAM, args);
        int code = 0;
        // gdbus wait returns as soon as the name has an owner and fails after 20 seconds. The
        // assertion below leaves this helper but not the test that called it, so a failed start is
        // followed by further failures in the test body.
        runCommand(bus_.on({"gdbus", "wait", "--session", "--timeout", "20", kName}), &code);
        ASSERT_EQ(code, 0) << "the program did not take " << kName;
    }

    // A command-line action of the program: its exit code, and standard
    // output and error together in `output`.
    int Action(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        return session_->run(JT6_PROGRAM, args, output);
    }
    // Goes straight to the bus through gdbus, whereas Action runs the program a second time and so
    // covers its command line too.
    int Call(const std::string& method, const std::vector<std::string>& args, std::string* output = nullptr)
    {
        return bus_.callBoard(method, args, output);
    }

    // The position reached in the recording, counted in samples. Tests take it before they trigger
    // a sound and pass it on as `from`, so that earlier sounds are left out.
    std::size_t Recorded() { return recorder_.recorded(); }
    // Expects `clip` at `volume` as the first sound recorded after `from`.
    jt6test::ClipMatch ExpectHeard(std::size_t from, const char* clip, int volume)
    {
        const std::vector<int16_t> rec = recorder_.recordSound(from, 1.0, 15s);
        // The match is made against the clip at the gain of `volume`. The level is not checked
        // here; a test that cares about loudness looks at the returned match.
        const jt6test::ClipMatch match = jt6test::MatchClip(rec, Clip(clip), jt6test::VolumeGain(volume), from, 24000);
        EXPECT_TRUE(match.found) << "nothing was heard";
        EXPECT_GT(match.correlation, 0.9) << "what was heard is not " << clip;
        return match;
    }
    // Runs `stop` and expects 0.7 s of silence from 0.3 s after it (zcr_gg2
    // still sounds there when it is not stopped).
    void ExpectSilencedBy(const std::function<void()>& stop)
    {
        // The mark is taken before stop() runs, so the time the stop itself needs, such as
        // starting a process for --stop, counts towards the 0.3 s of grace.
        const std::size_t stoppedAt = Recorded();
        stop();
        std::vector<int16_t> rec;
        // The callback keeps a copy of what it was last shown, so the checks below work on the
        // same samples that ended the wait. One second is 48000 samples.
        recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                rec = s;
                return s.size() >= stoppedAt + 48000;
            },
            15s);
        ASSERT_GE(rec.size(), stoppedAt + 48000);
        // 0.3 s is 14400 samples and 0.7 s is 33600. Together they make the 48000 that the
        // assertion above has made sure of, so the range stays inside the recording.
        EXPECT_LT(jt6test::rms(rec, stoppedAt + 14400, 33600), 0.001) << "still heard after the stop";
    }

    jt6test::XProbe x_;
    jt6test::PrivateSink sink_;
    jt6test::PrivateBus bus_;
    jt6test::SinkRecorder recorder_{sink_.name(), 480};
    std::unique_ptr<jt6test::UserSession> session_;
    ChildProcess program_;
};

// The three spellings lead to the same clip: 3602 is its id, ZCR_GG2 its resource name in other
// letter case, and Embarrass2 its English caption. Stopping the sound at the end of a round keeps
// it from being taken for the sound of the next one.
TEST_F(RemoteE2ETest, PlayActionFindsASoundByIdResourceNameOrCaptionAndLeavesTheWindowAsItWas)
{
    StartBoard({});
    ASSERT_NE(jt6test::WaitForShownWindow(program_.pid()), 0u);
    const std::vector<std::uint32_t> shown = VisibleWindowsOf(program_.pid());
    for (const char* sound : {"3602", "ZCR_GG2", "Embarrass2"}) {
        SCOPED_TRACE(sound);
        const std::size_t from = Recorded();
        std::string output;
        EXPECT_EQ(Action({"--play", sound}, &output), 0) << output;
        EXPECT_EQ(output, "");
        ExpectHeard(from, "zcr_gg2", kDefaultVolume);
        ExpectSilencedBy([&] { EXPECT_EQ(Action({"--stop"}), 0); });
    }
    // Compares the window ids from before and after, so a window that was shown, hidden or
    // replaced by one of the actions makes this fail.
    EXPECT_EQ(VisibleWindowsOf(program_.pid()), shown);
    EXPECT_TRUE(program_.running());
}

TEST_F(RemoteE2ETest, BusMethodsAndPropertiesDriveTheBoardAndAnnounceEveryChange)
{
    StartBoard({"-hide"});
    jt6test::BusMonitor monitor(bus_.on({"gdbus", "monitor", "--session", "--dest", kName, "--object-path", kObject}));
    // gdbus monitor prints this line about the owner of the name when it starts. Waiting for it
    // before the first call matters, because signals sent before the monitor listens would be lost
    // and the later waits would time out.
    ASSERT_NE(monitor.waitForLine("is owned by", 10s), "") << "gdbus monitor did not start";

    std::size_t from = Recorded();
    ASSERT_EQ(Call("com.velkor.jt6.Board.Play", {"zcr_gg2"}), 0);
    ExpectHeard(from, "zcr_gg2", kDefaultVolume);
    // These waits follow the order of the signals: PlaybackStarted first, then the change of
    // Playing. Swapping them would fail, since the wait for Playing would consume the
    // PlaybackStarted line on its way.
    EXPECT_NE(monitor.waitForLine("PlaybackStarted (uint32 3602,)", 5s), "");
    EXPECT_NE(monitor.waitForLine("'Playing': <uint32 3602>", 5s), "");
    ExpectSilencedBy([&] { EXPECT_EQ(Call("com.velkor.jt6.Board.Stop", {}), 0); });
    EXPECT_NE(monitor.waitForLine("PlaybackStopped (uint32 3602,)", 5s), "");
    EXPECT_NE(monitor.waitForLine("'Playing': <uint32 0>", 5s), "");

    // The volume as the slider sets it: saved, announced, and heard.
    ASSERT_EQ(Call("org.freedesktop.DBus.Properties.Set", {"com.velkor.jt6.Board", "Volume", "<uint32 50>"}), 0);
    EXPECT_NE(monitor.waitForLine("'Volume': <uint32 50>", 5s), "");
    // The file is read once, without a retry, so the new volume has to be on disk by the time the
    // call has returned and the change has been announced.
    const std::optional<SettingsFile> settings = SettingsFile::Read(session_->dataFolder() / "jt6config.ini");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->number("Config", "Volume"), 50);
    from = Recorded();
    ASSERT_EQ(Call("com.velkor.jt6.Board.Play", {"3602"}), 0);
    const jt6test::ClipMatch quieter = ExpectHeard(from, "zcr_gg2", 50);
    // The level is relative to the gain that ExpectHeard was given, here that of volume 50, so a
    // correct playback comes out near 1.0 and not at some fraction of it.
    EXPECT_NEAR(quieter.level, 1.0, 0.1) << "heard at another level than volume 50 gives";

    ASSERT_EQ(Call("org.freedesktop.DBus.Properties.Set", {"com.velkor.jt6.Board", "HotkeysEnabled", "<false>"}), 0);
    EXPECT_NE(monitor.waitForLine("'HotkeysEnabled': <false>", 5s), "");

    std::string output;
    // The remaining calls must be refused. On the bus the name of the D-Bus error is what counts;
    // on the command line it is exit code 1 and the exact message.
    EXPECT_NE(Call("com.velkor.jt6.Board.Play", {"no such sound"}, &output), 0);
    EXPECT_NE(output.find("com.velkor.jt6.Error.UnknownSound"), std::string::npos) << output;
    EXPECT_NE(Call("org.freedesktop.DBus.Properties.Set", {"com.velkor.jt6.Board", "Volume", "<uint32 101>"}, &output),
              0);
    EXPECT_NE(output.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos) << output;
    EXPECT_EQ(Action({"--play", "no such sound"}, &output), 1);
    EXPECT_EQ(output, "velkor-jt6: no sound is called \"no such sound\"\n");
}

TEST_F(RemoteE2ETest, OutputPropertiesChooseWhereTheSoundGoesAndAreAnnouncedAndSaved)
{
    StartBoard({"-hide"});
    jt6test::BusMonitor monitor(bus_.on({"gdbus", "monitor", "--session", "--dest", kName, "--object-path", kObject}));
    ASSERT_NE(monitor.waitForLine("is owned by", 10s), "") << "gdbus monitor did not start";
    // `value` is GVariant text in angle brackets, as Properties.Set takes a variant. A string
    // needs its own quotes inside them, for example <'name'>, and a boolean is written <true>.
    auto set = [&](const char* property, const std::string& value, std::string* output = nullptr) {
        return Call("org.freedesktop.DBus.Properties.Set", {"com.velkor.jt6.Board", property, value}, output);
    };
    // Reads the file afresh on each call. A file that cannot be read is treated like one without
    // the key.
    auto saved = [&](const char* key) {
        return SettingsFile::Read(session_->dataFolder() / "jt6config.ini")
            .value_or(SettingsFile{})
            .value("Output", key);
    };

    std::string output;
    ASSERT_EQ(Call("org.freedesktop.DBus.Properties.GetAll", {"com.velkor.jt6.Board"}, &output), 0);
    for (const char* initial : {"'Output': <''>", "'VirtualMicrophone': <false>", "'OverlappingSounds': <false>"})
        EXPECT_NE(output.find(initial), std::string::npos) << output;
    ASSERT_EQ(Call("com.velkor.jt6.Board.ListOutputs", {}, &output), 0);
    EXPECT_NE(output.find("('" + sink_.name() + "', "), std::string::npos) << output;

    // Another output: this sink hears nothing; the default again: it does.
    const std::string other = jt6test::SinkRecorder::defaultSink();
    ASSERT_EQ(set("Output", "<'" + other + "'>"), 0);
    EXPECT_NE(monitor.waitForLine("'Output': <'" + other + "'>", 5s), "");
    EXPECT_EQ(saved("Device"), other);
    std::size_t from = Recorded();
    ASSERT_EQ(Call("com.velkor.jt6.Board.Play", {"zcr_gg2"}), 0);
    std::vector<int16_t> rec;
    // Collects one second after `from`. The Play call has succeeded by now, so silence here means
    // that the sound went to the other output.
    recorder_.waitUntil(
        [&](const std::vector<int16_t>& s) {
            rec = s;
            return s.size() >= from + 48000;
        },
        15s);
    EXPECT_LT(jt6test::rms(rec, from), 0.001) << "heard on the output that was not chosen";
    ASSERT_EQ(set("Output", "<''>"), 0);
    EXPECT_NE(monitor.waitForLine("'Output': <''>", 5s), "");
    // Choosing the default takes the Device key out of the file instead of leaving the former name
    // there.
    EXPECT_EQ(saved("Device"), std::nullopt);
    from = Recorded();
    ASSERT_EQ(Call("com.velkor.jt6.Board.Play", {"zcr_gg2"}), 0);
    ExpectHeard(from, "zcr_gg2", kDefaultVolume);

    ASSERT_EQ(set("OverlappingSounds", "<true>"), 0);
    EXPECT_NE(monitor.waitForLine("'OverlappingSounds': <true>", 5s), "");
    EXPECT_EQ(saved("Overlap"), "1");
    ASSERT_EQ(set("VirtualMicrophone", "<true>"), 0);
    EXPECT_NE(monitor.waitForLine("'VirtualMicrophone': <true>", 5s), "");
    EXPECT_EQ(saved("VirtualMic"), "1");
    ASSERT_EQ(set("VirtualMicrophone", "<false>"), 0);
    EXPECT_NE(monitor.waitForLine("'VirtualMicrophone': <false>", 5s), "");

    // The first value has the right type but names no output. The others have the wrong type: a
    // number for a string, a string for a boolean, and a number for a boolean, which must not be
    // converted.
    const std::pair<const char*, const char*> refused[] = {{"Output", "<'no_such_output'>"},
                                                           {"Output", "<uint32 1>"},
                                                           {"VirtualMicrophone", "<'yes'>"},
                                                           {"OverlappingSounds", "<uint32 1>"}};
    for (const auto& [property, value] : refused) {
        SCOPED_TRACE(std::string(property) + " " + value);
        EXPECT_NE(set(property, value, &output), 0);
        EXPECT_NE(output.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos) << output;
    }
}

TEST_F(RemoteE2ETest, ListActionPrintsEverySoundInBoardOrder)
{
    StartBoard({"-hide"});
    std::string output;
    ASSERT_EQ(Action({"--list"}, &output), 0) << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(lines.size(), 61u) << output;
    std::vector<std::string> ids;
    for (const std::string& line : lines)
        ids.push_back(line.substr(0, line.find('\t')));
    std::vector<std::string> expected;
    // Each pair is a first id and a count, so {3600, 9} gives 3600 to 3608 and the next group
    // starts at 3800. The counts 9 + 10 + 16 + 16 + 10 add up to the 61 lines asserted above.
    for (const auto& [first, count] : {std::pair{3600, 9}, {3800, 10}, {4000, 16}, {4200, 16}, {4400, 10}})
        for (int i = 0; i < count; ++i)
            expected.push_back(std::to_string(first + i));
    EXPECT_EQ(ids, expected);
    // id, resource name, caption, English caption, hotkey (the first start's Num 1..8).
    EXPECT_EQ(lines[2], "3602\tzcr_gg2\t尴尬2\tEmbarrass2\tNum 3");
    // The ninth sound comes after the eight that have a hotkey. Its last field is empty, but the
    // tab before it is still printed, so the number of fields stays the same.
    EXPECT_EQ(lines[8], "3608\tzcr_qwzs\t轻微掌声\tSlight applause\t");
}

TEST_F(RemoteE2ETest, PlayActionWithoutAnInstanceStartsOneHiddenThatPlays)
{
    std::string output;
    // Must come before StartBoard, as it checks what --stop says when no board is running.
    EXPECT_EQ(Action({"--stop"}, &output), 1);
    EXPECT_EQ(output, "velkor-jt6: no VELKOR JT6 board is running\n");

    // Taken before the start, because the sound may already be playing when StartBoard returns.
    const std::size_t from = Recorded();
    StartBoard({"--play", "3602"});
    ExpectHeard(from, "zcr_gg2", kDefaultVolume);
    EXPECT_TRUE(program_.running());
    EXPECT_TRUE(jt6test::WindowsOf(program_.pid()).empty()) << "a hidden start shows no window";
    ExpectSilencedBy([&] { EXPECT_EQ(Action({"--stop"}), 0); });
}

} // namespace
