#pragma once

#include <atomic>

#include "HidDevice/Protocol/Protocol.h"

// The device's protocol object: the frame rules of CProtocol, no scrambler,
// and the record of the manager that has a device open with it. One lives for
// the whole process; frames the device sends on its own are ignored.
class CParameterController final : public CProtocol {
public:
    CParameterController() = default;

    void OnUnsolicitedFrame(const uint8_t* frame) override;
    void OnAttach(ICommDeviceMgmt* manager) override;
    void OnDetach() override;

    // The manager between OnAttach and OnDetach, else nullptr.
    ICommDeviceMgmt* GetDeviceManager() const { return manager_.load(); }
    bool IsAttached() const { return attached_.load() == 1; }

private:
    std::atomic<ICommDeviceMgmt*> manager_{nullptr};
    std::atomic<int> attached_{0};
};
