#include "HidDevice/DeviceManager/HidDeviceBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "HidDevice/LogError.h"

CHidDeviceBuilder::CHidDeviceBuilder(jt6os::IHidBackend& backend) : backend_(backend) {}

CHidDeviceBuilder::~CHidDeviceBuilder()
{
    if (manager_)
        manager_->Close();
    sendWorkers_.JoinAll();
    manager_.reset();
    device_.reset();
}

bool CHidDeviceBuilder::Init(ICommProtocol* protocol)
{
    if (!protocol)
        return false;
    auto manager = std::make_unique<CDeviceManager>();
    if (!manager->HasReceiveThread())
        return false;
    manager->SetLostHandler([this] {
        std::function<void(const std::string&)> notice;
        std::string path;
        {
            std::lock_guard lock(lostMutex_);
            notice = lostNotice_;
            path = lostPath_;
        }
        if (notice)
            notice(path);
    });
    manager_ = std::move(manager);
    protocol_ = protocol;
    return true;
}

int CHidDeviceBuilder::FindDevices(uint16_t vendorId, uint16_t productId)
{
    for (std::string& path : foundPaths_)
        path.clear();
    vendorId_ = vendorId;
    productId_ = productId;
    std::vector<HidOpenFailure> failures;
    const int present = EnumDevices(backend_, &foundPaths_, vendorId, productId, &failures);
    foundCount_ = std::min(present, kMaxFoundDevices);
    sawInaccessible_ = false;
    for (const HidOpenFailure& failure : failures) {
        sawInaccessible_ = sawInaccessible_ || failure.error == EACCES || failure.error == EPERM;
        if (reportedFailures_.insert(failure.path).second)
            LogError("cannot open device %s: %s", failure.path.c_str(), std::strerror(failure.error));
    }
    return present;
}

void CHidDeviceBuilder::SetLostNotice(std::function<void(const std::string& path)> notice)
{
    std::lock_guard lock(lostMutex_);
    lostNotice_ = std::move(notice);
}

bool CHidDeviceBuilder::OpenFirstDevice() { return OpenDevicePath(foundPaths_[0]); }

bool CHidDeviceBuilder::OpenDevicePath(std::string_view path)
{
    if (!manager_)
        return false;
    currentDevicePath_.clear();
    // The manager lets go of the old device before it is destroyed (it may
    // still hold one that was lost).
    manager_->Close();
    device_.reset();
    auto device = std::make_unique<CHidBase>(backend_, path);
    {
        std::lock_guard lock(lostMutex_);
        lostPath_ = device->GetPath();
    }
    if (!manager_->Open(device.get(), protocol_))
        return false;
    device_ = std::move(device);
    currentDevicePath_ = device_->GetPath();
    return true;
}
