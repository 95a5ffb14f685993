/*
 * Parses the "Key: value" lines that the kernel writes under /proc. Both readers scan a status
 * text line by line through one helper, whose -1 can mean "another key" because the values read
 * here are never negative. Memory comes from the status of the process, context switches from the
 * status of each of its threads. The switch totals count from the start of a thread, so a rate
 * needs two readings and their difference.
 */
#include "bench/app/ProcStats.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace jt6bench {

namespace {

// The number after "Key:" in a /proc status line, or -1 when the line is another key.
long StatusValue(std::string_view line, std::string_view key)
{
    // The size test comes first so that the colon can be looked up; the colon keeps a key from
    // matching a longer one.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
        return -1;
    // stol skips the blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120.
    return std::stol(std::string(line.substr(key.size() + 1)));
}

} // namespace

bool ReadResidentMemory(int pid, ResidentMemory& out)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status)
        return false;
    out = {};
    bool found = false;
    for (std::string line; std::getline(status, line);) {
        if (long v = StatusValue(line, "VmRSS"); v >= 0) {
            out.totalKiB = v;
            found = true;
        } else if (long a = StatusValue(line, "RssAnon"); a >= 0) {
            out.anonKiB = a;
        } else if (long f = StatusValue(line, "RssFile"); f >= 0) {
            out.fileKiB = f;
        } else if (long s = StatusValue(line, "RssShmem"); s >= 0) {
            out.shmemKiB = s;
        }
    }
    // A process that has ended but was not yet reaped has a status without VmRSS, which gives
    // false.
    return found;
}

SwitchesByThread ReadThreadSwitches(int pid)
{
    SwitchesByThread result;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string name;
        long switches = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            else if (long v = StatusValue(line, "voluntary_ctxt_switches"); v >= 0)
                switches += v;
            else if (long n = StatusValue(line, "nonvoluntary_ctxt_switches"); n >= 0)
                switches += n;
        }
        if (name.empty())
            continue; // the thread ended while it was read
        // Two threads of one name with 10 and 5 switches become one entry with 15 switches and 2
        // threads.
        ThreadSwitches& entry = result[name];
        entry.switches += switches;
        ++entry.threads;
    }
    return result;
}

} // namespace jt6bench
