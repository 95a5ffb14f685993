/*
 * Keeps a list of simulated devices and presents them as HID interfaces. AddDevice returns the
 * same shared device that the list holds, so its caller can steer it while handles are open. Open
 * finds the device by its node, lets it accept or refuse, and wraps it in a SimHandle that
 * forwards reads and writes. mutex_ guards the list and the planned enumeration failure; a
 * device's own state is locked in SimDevice.
 */
#include "tools/jt6sim/SimBackend.h"

#include <cerrno>

#include "platform/os/HidInterfacePath.h"

namespace jt6sim {

namespace {

// An open simulated interface. It keeps its device alive, so a handle that
// outlives an unplug only fails.
class SimHandle final : public jt6os::IHidHandle {
public:
    explicit SimHandle(std::shared_ptr<SimDevice> device) : device_(std::move(device)) {}
    // Balances the OpenHandle call that SimBackend::Open made before it built this object.
    ~SimHandle() override { device_->CloseHandle(); }

    bool GetReportLengths(jt6os::HidReportLengths& lengths, int& error) override
    {
        return device_->ReportLengths(lengths, error);
    }
    int WriteReport(const uint8_t* report, int length, int timeoutMs) override
    {
        return device_->Write(report, length, timeoutMs);
    }
    jt6os::HidReadResult ReadReport(uint8_t* buffer, int capacity, int timeoutMs) override
    {
        return device_->Read(state_, buffer, capacity, timeoutMs);
    }
    void Wake() override { device_->Wake(state_); }

private:
    std::shared_ptr<SimDevice> device_;
    SimDevice::HandleState state_;
};

} // namespace

std::shared_ptr<SimDevice> SimBackend::AddDevice(const SimDeviceConfig& config)
{
    std::lock_guard lock(mutex_);
    // The list only grows, so its size is an unused number: /dev/jt6sim0, then /dev/jt6sim1.
    const std::string node = "/dev/jt6sim" + std::to_string(devices_.size());
    devices_.push_back(
        std::make_shared<SimDevice>(config, jt6os::MakeHidInterfacePath(node, config.vendorId, config.productId)));
    return devices_.back();
}

void SimBackend::FailEnumeration(int afterInterfaces, int error)
{
    std::lock_guard lock(mutex_);
    failAfter_ = afterInterfaces;
    failError_ = error;
}

bool SimBackend::Enumerate(const jt6os::HidInterfaceVisitor& visit, int& error)
{
    std::vector<std::shared_ptr<SimDevice>> devices;
    int failAfter = -1;
    {
        // Copying lets visit run without mutex_ held, so a visitor may itself call Open.
        std::lock_guard lock(mutex_);
        devices = devices_;
        failAfter = failAfter_;
        error = failError_;
    }
    int visited = 0;
    for (const auto& device : devices) {
        if (!device->IsPlugged())
            continue;
        if (visited == failAfter)
            return false;
        visit({device->Path(), device->Config().vendorId, device->Config().productId});
        ++visited;
    }
    // Catches a failure planned for exactly the number of plugged devices: with two plugged, 2
    // visits both and then fails, while 3 is not reached and succeeds.
    if (visited == failAfter)
        return false;
    error = 0;
    return true;
}

std::unique_ptr<jt6os::IHidHandle> SimBackend::Open(std::string_view path, jt6os::HidAccess access, int& error)
{
    std::shared_ptr<SimDevice> found;
    {
        std::lock_guard lock(mutex_);
        for (const auto& device : devices_)
            if (jt6os::HidNodeOfPath(device->Path()) == jt6os::HidNodeOfPath(path))
                found = device;
    }
    if (!found) {
        error = ENOENT;
        return nullptr;
    }
    error = found->OpenHandle(access);
    if (error != 0)
        return nullptr;
    return std::make_unique<SimHandle>(std::move(found));
}

} // namespace jt6sim
