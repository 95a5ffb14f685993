#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/DeviceManager/DeviceManager.h"
#include "HidDevice/KeyLoad/SendWorkers.h"

class ICommProtocol;

// Assembles the device stack: owns the device manager and the device object
// of the last successful open, finds device paths by vendor and product id
// and opens one of them through the manager. UI thread only.
//
// Destruction order: the device is closed, transfer workers still running
// are waited for (their exchanges fail once the device is closed), then the
// manager (which stops its receive thread), the device object and the path
// go.
class CHidDeviceBuilder {
public:
    // The backend is borrowed and must outlive the builder.
    explicit CHidDeviceBuilder(jt6os::IHidBackend& backend);
    virtual ~CHidDeviceBuilder();

    CHidDeviceBuilder(const CHidDeviceBuilder&) = delete;
    CHidDeviceBuilder& operator=(const CHidDeviceBuilder&) = delete;

    // Creates the device manager (and its receive thread) for protocol, which
    // is borrowed. False without a protocol or when the manager cannot work.
    [[nodiscard]] bool Init(ICommProtocol* protocol);
    // Finds the matching interfaces; returns how many are present and open
    // (may exceed the kMaxFoundDevices paths kept). Why a matching interface
    // did not open is logged once per interface for the builder's life.
    int FindDevices(uint16_t vendorId, uint16_t productId);
    // Whether the last FindDevices saw a matching interface that this user
    // may not open (EACCES or EPERM: no udev rule, or another seat's device).
    bool SawInaccessibleDevice() const { return sawInaccessible_; }
    // Opens found path 0 (only that one is ever tried). Call only while the
    // manager has no device open.
    [[nodiscard]] bool OpenFirstDevice();
    // Opens the given path. Call only while the manager has no device open.
    [[nodiscard]] bool OpenDevicePath(std::string_view path);
    // The path of the device opened last; empty when none.
    std::string_view GetCurrentDevicePath() const { return currentDevicePath_; }

    // Called, on the receive thread, with the path of the open device when
    // the link finds it gone (see CDeviceManager): the owner queues a removal
    // notice for it, so that presence runs its recovery even when the system
    // sends none. Thread-safe.
    void SetLostNotice(std::function<void(const std::string& path)> notice);

    CDeviceManager* GetDeviceManager() const { return manager_.get(); }
    // Where a transfer window leaves a worker that has not ended.
    CSendWorkers& GetSendWorkers() { return sendWorkers_; }
    int GetFoundCount() const { return foundCount_; }
    const HidPathList& GetFoundPaths() const { return foundPaths_; }

private:
    jt6os::IHidBackend& backend_;
    std::unique_ptr<CDeviceManager> manager_;
    std::unique_ptr<CHidBase> device_;
    ICommProtocol* protocol_ = nullptr;
    HidPathList foundPaths_;
    int foundCount_ = 0;
    std::string currentDevicePath_;
    uint16_t vendorId_ = 0;
    uint16_t productId_ = 0;
    bool sawInaccessible_ = false;
    // The lost notice and the path it names, shared with the receive thread.
    std::mutex lostMutex_;
    std::function<void(const std::string&)> lostNotice_;
    std::string lostPath_;
    std::set<std::string> reportedFailures_;
    CSendWorkers sendWorkers_;
};
