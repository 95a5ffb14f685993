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

} // namespace jt6test
