/*
 * Turns the command line into one request to a running board, and the reply into an exit status.
 * ParseRemoteCommand finds the option in a table, WithValues checks its values and stores them in
 * a RemoteCommand, and PerformRemoteCommand carries that out through a SessionBusClient. An empty
 * result from PerformRemoteCommand means that nothing was settled: no action was given, or Play or
 * Add found no board running, so the caller can start one. Help and invalid commands are answered
 * before a bus client is made.
 */
#include "app/RemoteCommand.h"

#include "ProgramInfo.h"
#include "platform/os/SessionBusClient.h"

#include <charconv>
#include <filesystem>
#include <string_view>

using Action = RemoteCommand::Action;
using Reply = jt6os::SessionBusClient::Reply;

namespace {

// The values of --add: every argument after it.
constexpr int kRest = -1;

// One row of the option table. The number of values decides both how many arguments the parser
// takes and when too few were given.
struct Option {
    std::string_view name;
    Action action;
    int values; // how many arguments follow it, or kRest
};

// "--version" is not in this table, because AsksForVersion looks for it. A new action also needs a
// case in PerformRemoteCommand, whose default returns 1, and one in WithValues if it takes values.
constexpr Option kOptions[] = {
    {"--play", Action::Play, 1}, {"--stop", Action::Stop, 0},        {"--volume", Action::Volume, 1},
    {"--list", Action::List, 0}, {"--load-key", Action::LoadKey, 2}, {"--add", Action::Add, kRest},
    {"--help", Action::Help, 0},
};

constexpr std::string_view kUsage =
    "Usage: velkor-jt6 [-hide]\n"
    "       velkor-jt6 ACTION\n"
    "Starts the VELKOR JT6 sound board (in the tray with -hide), or has the running one do ACTION:\n"
    "  --play SOUND         play a sound: its id (3602), resource name (zcr_gg2) or caption (Embarrass2);\n"
    "                       with no board running, starts one in the tray that plays it\n"
    "  --stop               stop the sound that plays\n"
    "  --volume N           set the volume, 0 to 100\n"
    "  --list               list the sounds: id, resource name, caption, English caption, hotkey (tab-separated)\n"
    "  --load-key SOUND K   load a sound into key K (1, 2, 3 or A, B, C) of the connected JT6\n"
    "  --add FILE...        add sound files (WAV, FLAC, Ogg, Opus, MP3, AIFF...) to \"My sounds\";\n"
    "                       with no board running, starts one that adds them\n"
    "  --help               show this help\n"
    "  --version            show the version\n"
    "Exit status: 0 when done, 1 on failure (with one line on standard error, one per refused file for --add).\n";

// Only an exact match counts: "--volume=50" is not found, and the parser then passes over it.
const Option* FindOption(std::string_view argument)
{
    for (const Option& option : kOptions)
        if (option.name == argument)
            return &option;
    return nullptr;
}

// The whole text must be a number. from_chars stops at the first character that is no digit, so
// for "50%" the end pointer falls short of the text's end and the result is empty. A sign or a
// leading blank fails too, and a number too big for unsigned sets the error instead of wrapping.
std::optional<unsigned> ParseNumber(std::string_view text, unsigned maximum)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<unsigned> ParseKey(std::string_view text)
{
    // Setting bit 0x20 turns a capital into its small letter: 'B' (0x42) becomes 'b' (0x62), and
    // 'b' - 'a' + 1 gives key 2.
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'C') || (text[0] >= 'a' && text[0] <= 'c')))
        return unsigned((text[0] | 0x20) - 'a' + 1);
    // ParseNumber checks only the upper limit, so 0 has to be refused here.
    const std::optional<unsigned> key = ParseNumber(text, 3);
    return key && *key >= 1 ? key : std::nullopt;
}

RemoteCommand Invalid(std::string error) { return {Action::Invalid, {}, 0, std::move(error), {}}; }

// Fills in the values of `option` from `values`, or says what is wrong.
RemoteCommand WithValues(const Option& option, std::span<char* const> values)
{
    const std::string name(option.name);
    if (option.values == kRest && values.empty())
        return Invalid(name + " needs at least one file");
    // Guards the reads of values[0] and values[1] below. The parser passes fewer values when the
    // command line ends early: "--load-key 3602" brings one where two are needed.
    if (option.values != kRest && values.size() < std::size_t(option.values))
        return Invalid(name + (option.action == Action::LoadKey ? " needs a sound and a key" : " needs a value"));
    RemoteCommand command{option.action, {}, 0, {}, {}};
    switch (option.action) {
    case Action::Play: command.sound = values[0]; break;
    case Action::Volume:
        if (const auto volume = ParseNumber(values[0], 100))
            command.number = *volume;
        else
            return Invalid("--volume takes a number from 0 to 100, not \"" + std::string(values[0]) + "\"");
        break;
    case Action::LoadKey:
        command.sound = values[0];
        if (const auto key = ParseKey(values[1]))
            command.number = *key;
        else
            return Invalid("--load-key takes the key 1, 2, 3 (or A, B, C), not \"" + std::string(values[1]) + "\"");
        break;
    case Action::Add:
        for (char* const value : values) {
            std::error_code error;
            // Made absolute here because the board is another process, with a working folder of
            // its own. Started in /music, "a/../b.wav" is sent as "/music/b.wav". Neither this
            // call nor lexically_normal tests whether the file exists.
            const std::filesystem::path absolute = std::filesystem::absolute(value ? value : "", error);
            if (error || !value || !*value)
                return Invalid("--add cannot find the file \"" + std::string(value ? value : "") + "\"");
            command.files.push_back(absolute.lexically_normal().string());
        }
        break;
    default: break;
    }
    return command;
}

// The one line for a reply that is not Ok.
std::string Describe(const Reply& reply)
{
    if (reply.status == Reply::Status::NotRunning)
        return "no VELKOR JT6 board is running";
    // Both D-Bus errors for a call left without an answer get the same plain text. Other errors
    // show their message, or their name when the message is empty.
    if (reply.errorName == "org.freedesktop.DBus.Error.NoReply"
        || reply.errorName == "org.freedesktop.DBus.Error.Timeout")
        return "the running board does not answer";
    return reply.message.empty() ? reply.errorName : reply.message;
}

int Finish(const Reply& reply, std::FILE* err)
{
    if (reply.status == Reply::Status::Ok)
        return 0;
    WriteActionError(err, Describe(reply));
    return 1;
}

// Every file in turn; nothing when no instance runs.
std::optional<int> Add(jt6os::SessionBusClient& client, const std::vector<std::string>& files, std::FILE* err)
{
    int code = 0;
    for (const std::string& file : files) {
        std::uint32_t id = 0;
        const Reply reply = client.AddSound(file, id);
        // Comparing addresses asks whether this is the first file. Only then has nothing been
        // sent, so the caller may start a board and give it the whole list. If the board goes away
        // at the third of five files, that file gets an error line and the status becomes 1; an
        // empty result there could make the first two be added twice.
        if (reply.status == Reply::Status::NotRunning && &file == &files.front())
            return std::nullopt;
        if (reply.status != Reply::Status::Ok) {
            WriteActionError(err, file + ": " + Describe(reply));
            // The loop goes on after a refusal, so one bad file does not keep the later ones out;
            // the status stays 1 even if they succeed.
            code = 1;
        }
    }
    return code;
}

int List(jt6os::SessionBusClient& client, std::FILE* out, std::FILE* err)
{
    std::vector<jt6os::RemoteSound> sounds;
    const Reply reply = client.ListSounds(sounds);
    if (reply.status != Reply::Status::Ok)
        return Finish(reply, err);
    for (const jt6os::RemoteSound& s : sounds)
        std::fprintf(out, "%u\t%s\t%s\t%s\t%s\n", s.id, s.resourceName.c_str(), s.caption.c_str(),
                     s.englishCaption.c_str(), s.hotkey.c_str());
    // The lines may still sit in the buffer, so a write that fails, on a full disk for example,
    // may show only here.
    if (std::fflush(out) != 0) {
        WriteActionError(err, "the list cannot be written");
        return 1;
    }
    return 0;
}

} // namespace

void WriteActionError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "%.*s: %s\n", int(kProgramName.size()), kProgramName.data(), message.c_str());
    // Puts the line out at once even when err is a buffered stream.
    std::fflush(err);
}

RemoteCommand ParseRemoteCommand(std::span<char* const> arguments)
{
    const std::span<char* const> after = arguments.subspan(arguments.empty() ? 0 : 1);
    RemoteCommand found;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const Option* option = after[i] ? FindOption(after[i]) : nullptr;
        // An argument that is no option is passed over, not refused, so "-hide" can stand beside
        // an action.
        if (!option)
            continue;
        // found keeps the action None until the first option is parsed, so this refuses a second
        // one, even the same option again.
        if (found.action != Action::None)
            return Invalid("one action at a time: " + std::string(after[i]) + " after an earlier action");
        const std::size_t left = after.size() - i - 1;
        // Takes no more values than are left. With "--volume 50 --stop", i is 0, left is 2 and
        // count is min(2, 1) = 1; i then moves to 1 and the loop's step to 2, where "--stop" is
        // refused as a second action. Values are not tested for being options: "--play --stop"
        // asks for a sound named "--stop".
        const std::size_t count = option->values == kRest ? left : std::min(left, std::size_t(option->values));
        found = WithValues(*option, after.subspan(i + 1, count));
        if (found.action == Action::Invalid)
            return found;
        i += count;
    }
    return found;
}

std::optional<int> PerformRemoteCommand(const RemoteCommand& command, std::FILE* out, std::FILE* err)
{
    switch (command.action) {
    case Action::None: return std::nullopt;
    case Action::Invalid: WriteActionError(err, command.error + " (see --help)"); return 1;
    case Action::Help: std::fwrite(kUsage.data(), 1, kUsage.size(), out); return std::fflush(out) == 0 ? 0 : 1;
    default: break;
    }
    jt6os::SessionBusClient client;
    switch (command.action) {
    case Action::Play: {
        const Reply reply = client.Play(command.sound);
        // No running board is no failure for Play: the empty result, with nothing printed, leaves
        // it to the caller to start one. Stop, Volume, List and LoadKey report the same case as an
        // error with status 1.
        if (reply.status == Reply::Status::NotRunning)
            return std::nullopt;
        return Finish(reply, err);
    }
    case Action::Stop: return Finish(client.Stop(), err);
    case Action::Volume: return Finish(client.SetVolume(command.number), err);
    case Action::List: return List(client, out, err);
    case Action::LoadKey: return Finish(client.LoadIntoKey(command.sound, command.number), err);
    case Action::Add: return Add(client, command.files, err);
    default: return 1;
    }
}
