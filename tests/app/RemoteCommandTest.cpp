// Reading the command-line actions for the running instance, and what an
// action prints when it needs no instance or cannot reach one.
#include "app/RemoteCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using Action = RemoteCommand::Action;

namespace {

// Turns lists of arguments into parsed commands and checks the action, sound, number, files or
// error they hold, then performs some of them and checks the exit code and the printed text. Parse
// puts the program name in front, so the cases list only what follows it. Perform hands the
// command two temporary files as its output streams and reads them back into strings. The last
// test points the session bus address at a path without a listener, and that setting stays for the
// rest of the process.
RemoteCommand Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "velkor-jt6");
    std::vector<char*> argv;
    // The pointers refer into the strings of `args`, so they are collected only after the insert
    // above, which can move the strings. `args` must outlive the parse call.
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseRemoteCommand(argv);
}

// What `command` writes to standard output and error, and its exit code.
struct Outcome {
    // Empty when the command leaves the program to start as usual; otherwise the exit code to end
    // with.
    std::optional<int> code;
    std::string out, err;
};
Outcome Perform(const RemoteCommand& command)
{
    // A file from tmpfile is open for both writing and reading and is removed when it is closed.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The command runs here, so both files are complete before the loop fills the two empty
    // strings.
    Outcome outcome{PerformRemoteCommand(command, out, err), {}, {}};
    for (auto [file, text] : {std::pair{out, &outcome.out}, {err, &outcome.err}}) {
        // Writing left the position at the end; going back to the start is also what permits the
        // switch from writing to reading.
        std::rewind(file);
        // `c` is an int so that EOF stays distinct from a byte of value 0xFF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text->push_back(char(c));
        std::fclose(file);
    }
    return outcome;
}

} // namespace

TEST(RemoteCommand, OptionsAreReadWithTheirValuesAndEverythingElseIsLeftAlone)
{
    // An option's value is taken as it stands: "--play" followed by "--stop" plays a sound called
    // "--stop" and is not a second action. "-play" with a single dash is no option and gives no
    // action. The key letters count from 1 in either case, so "B" gives 2 and "c" gives 3.
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string sound;
        // The volume for --volume and the key for --load-key; 0 for the other actions.
        unsigned number;
    } cases[] = {
        {{}, Action::None, "", 0},
        {{"-hide", "x-hidey", "--verbose", "-play"}, Action::None, "", 0},
        {{"--play", "3602"}, Action::Play, "3602", 0},
        {{"-hide", "--play", "Embarrass2", "extra"}, Action::Play, "Embarrass2", 0},
        {{"--play", "--stop"}, Action::Play, "--stop", 0},
        {{"--stop"}, Action::Stop, "", 0},
        {{"--volume", "0"}, Action::Volume, "", 0},
        {{"--volume", "100"}, Action::Volume, "", 100},
        {{"--list"}, Action::List, "", 0},
        {{"--load-key", "zcr_gg2", "1"}, Action::LoadKey, "zcr_gg2", 1},
        {{"--load-key", "zcr_gg2", "c"}, Action::LoadKey, "zcr_gg2", 3},
        {{"--load-key", "zcr_gg2", "B"}, Action::LoadKey, "zcr_gg2", 2},
        {{"--help"}, Action::Help, "", 0},
    };
    for (const auto& c : cases) {
        const RemoteCommand command = Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The parser's own error text is shown when a good line is unexpectedly rejected.
        EXPECT_EQ(command.action, c.action) << command.error;
        EXPECT_EQ(command.sound, c.sound);
        EXPECT_EQ(command.number, c.number);
    }
}

TEST(RemoteCommand, AddTakesEveryFileAfterItAsAnAbsolutePath)
{
    const std::string here = std::filesystem::current_path().string();
    // Once --add is read, the rest of the line is file names, so "--stop" at the end becomes a
    // path too. None of these files is created here, so a missing file does not make the line
    // invalid.
    const RemoteCommand command = Parse({"-hide", "--add", "a.wav", "../b c.flac", "/tmp/./d.mp3", "--stop"});
    EXPECT_EQ(command.action, Action::Add) << command.error;
    // A leading ".." is resolved in the result: "../b c.flac" must come out directly under the
    // parent folder, with no dots left in the path.
    const std::filesystem::path parent = std::filesystem::current_path().parent_path();
    EXPECT_EQ(command.files, (std::vector<std::string>{here + "/a.wav", (parent / "b c.flac").string(), "/tmp/d.mp3",
                                                       here + "/--stop"}));
}

TEST(RemoteCommand, ABadCommandLineIsOneLineOnStandardErrorAndExitCodeOne)
{
    // The numbers lie just outside their ranges: 101 and -1 for the volume, 0 and 4 for the key.
    // "50%" shows that the whole argument must be a number. An empty file name is reported
    // differently from no file name at all.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--play"}, "--play needs a value"},
        {{"--volume", "101"}, "--volume takes a number from 0 to 100, not \"101\""},
        {{"--volume", "-1"}, "--volume takes a number from 0 to 100, not \"-1\""},
        {{"--volume", "50%"}, "--volume takes a number from 0 to 100, not \"50%\""},
        {{"--load-key", "zcr_gg2"}, "--load-key needs a sound and a key"},
        {{"--load-key", "zcr_gg2", "4"}, "--load-key takes the key 1, 2, 3 (or A, B, C), not \"4\""},
        {{"--load-key", "zcr_gg2", "0"}, "--load-key takes the key 1, 2, 3 (or A, B, C), not \"0\""},
        {{"--stop", "--list"}, "one action at a time: --list after an earlier action"},
        {{"--add"}, "--add needs at least one file"},
        {{"--add", ""}, "--add cannot find the file \"\""},
    };
    for (const auto& c : cases) {
        const RemoteCommand command = Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(command.action, Action::Invalid);
        // Parsing prints nothing itself; the error is kept in the command and written when that
        // command is performed.
        const Outcome outcome = Perform(command);
        // An optional equals 1 only if it holds 1, so a missing exit code fails here as well.
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.out, "");
        // The whole text is compared, so an extra line or a missing line end would fail the test.
        EXPECT_EQ(outcome.err, "velkor-jt6: " + std::string(c.error) + " (see --help)\n");
    }
}

TEST(RemoteCommand, HelpNamesEveryOptionAndActionsWithoutAnInstanceSaySo)
{
    const Outcome help = Perform(Parse({"--help"}));
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"-hide", "--play SOUND", "--stop", "--volume N", "--list", "--load-key SOUND K",
                               "--add FILE...", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    EXPECT_EQ(Perform(Parse({})).code, std::nullopt) << "no action: the program starts";

    // A bus nobody listens on: no instance runs.
    ASSERT_EQ(::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velkor-jt6-test-bus", 1), 0);
    // With no instance to reach, these two end with code 1 and a message, while --play and --add
    // below give no code.
    for (const char* option : {"--stop", "--list"}) {
        const Outcome outcome = Perform(Parse({option}));
        EXPECT_EQ(outcome.code, 1) << option;
        EXPECT_EQ(outcome.err, "velkor-jt6: no VELKOR JT6 board is running\n") << option;
    }
    EXPECT_EQ(Perform(Parse({"--play", "3602"})).code, std::nullopt) << "--play then starts the program itself";
    EXPECT_EQ(Perform(Parse({"--add", "/tmp/a.wav"})).code, std::nullopt) << "--add then starts the program itself";
}
