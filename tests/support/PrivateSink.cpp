/*
 * Loads a null sink through pactl on construction and unloads it on destruction. The module index
 * that pactl prints links the two: while it is negative, the destructor leaves the server and the
 * environment alone.
 */
#include "tests/support/PrivateSink.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace jt6test {

PrivateSink::PrivateSink() : name_("jt6_sink_" + std::to_string(::getpid()))
{
    const std::string command =
        "pactl load-module module-null-sink sink_name=" + name_ + " rate=48000 channels=2 norewinds=1 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out)
        return;
    long index = -1;
    if (std::fscanf(out, "%ld", &index) != 1)
        index = -1;
    // PULSE_SINK is set only after pactl succeeded and printed an index.
    if (::pclose(out) == 0 && index >= 0) {
        module_ = index;
        ::setenv("PULSE_SINK", name_.c_str(), 1);
    }
}

PrivateSink::~PrivateSink()
{
    if (module_ < 0)
        return;
    ::unsetenv("PULSE_SINK");
    const std::string command = "pactl unload-module " + std::to_string(module_) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not unload the null sink %s\n", name_.c_str());
}

} // namespace jt6test
