/*
 * Runs a dbus-daemon for the lifetime of the object and points commands at it by putting env(1)
 * and the bus address before their argv. pid_ stays -1 unless both address and pid were read, and
 * ok() and the destructor go by that.
 */
#include "tests/e2e/remote/PrivateBus.h"

#include "tests/support/ChildProcess.h"

#include <csignal>
#include <sstream>

namespace jt6test {

PrivateBus::PrivateBus()
{
    // With --fork the command returns once the daemon listens, its address
    // and pid on two lines.
    int code = 0;
    std::istringstream out(
        runCommand({"dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1"}, &code));
    int pid = -1;
    if (code == 0 && std::getline(out, address_) && out >> pid && !address_.empty())
        pid_ = pid;
}

PrivateBus::~PrivateBus()
{
    if (pid_ > 0)
        ::kill(pid_, SIGTERM);
}

std::vector<std::string> PrivateBus::on(std::vector<std::string> argv) const
{
    argv.insert(argv.begin(), {"env", env()});
    return argv;
}

int PrivateBus::callBoard(const std::string& method, const std::vector<std::string>& args, std::string* output) const
{
    // sh takes gdbus as $0 and the rest as $@. The exec makes the exit code that of gdbus, and
    // 2>&1 puts its errors into the captured output.
    std::vector<std::string> argv{"sh",        "-c",     "exec \"$0\" \"$@\" 2>&1", "gdbus",         "call",
                                  "--session", "--dest", "com.velkor.jt6",          "--object-path", "/com/velkor/jt6",
                                  "--method",  method};
    argv.insert(argv.end(), args.begin(), args.end());
    int code = -1;
    const std::string out = runCommand(on(argv), &code);
    if (output)
        *output = out;
    return code;
}

} // namespace jt6test
