#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/HidBackend.h"
#include "tools/jt6sim/SimDevice.h"

namespace jt6sim {

// A HID backend whose interfaces are simulated devices. Devices are listed in
// the order they were added, while plugged in.
class SimBackend final : public jt6os::IHidBackend {
public:
    std::shared_ptr<SimDevice> AddDevice(const SimDeviceConfig& config = {});
    // Enumeration breaks off with error after visiting this many interfaces
    // (-1: never).
    void FailEnumeration(int afterInterfaces, int error);

    bool Enumerate(const jt6os::HidInterfaceVisitor& visit, int& error) override;
    std::unique_ptr<jt6os::IHidHandle> Open(std::string_view path, jt6os::HidAccess access, int& error) override;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<SimDevice>> devices_;
    int failAfter_ = -1;
    int failError_ = 0;
};

} // namespace jt6sim
