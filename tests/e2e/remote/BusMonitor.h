#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace jt6test {

// What the board's object sends on the bus, as `gdbus monitor` prints it:
// signals such as PropertiesChanged, one message a line.
class BusMonitor {
public:
    // `command` is the monitor's argv (with its environment, PrivateBus::on).
    explicit BusMonitor(const std::vector<std::string>& command);
    ~BusMonitor();
    BusMonitor(const BusMonitor&) = delete;
    BusMonitor& operator=(const BusMonitor&) = delete;

    // Waits until a line that holds `text` arrives after those a previous
    // wait consumed; that line, or empty on time-out or when the monitor ended.
    std::string waitForLine(std::string_view text, std::chrono::milliseconds timeout);

private:
    int pid_ = -1;
    int fd_ = -1;
    std::string pending_;
};

} // namespace jt6test
