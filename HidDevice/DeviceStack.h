#pragma once

#include <cstdint>
#include <memory>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "platform/os/HidBackend.h"

class CParameterController;

// The device's USB ids, used when data.dat does not name others.
inline constexpr uint16_t kJt6DefaultVendorId = 0x34B7;
inline constexpr uint16_t kJt6DefaultProductId = 0x0A06;

// The device stack of the process: the builder owns the manager (and the
// open device); manager is borrowed from it.
struct DeviceStack {
    std::unique_ptr<CHidDeviceBuilder> builder;
    CDeviceManager* manager = nullptr;
};

// The start-up connection: builds the stack on backend with controller (both
// borrowed; they must outlive the stack) and opens the first present device
// with the given ids. No device, or one that does not open, is not an error:
// it is opened when it arrives. Returns an empty stack (builder == nullptr)
// only when the stack itself cannot be built, which fails start-up.
[[nodiscard]] DeviceStack ConnectDeviceStack(jt6os::IHidBackend& backend, CParameterController& controller,
                                             uint16_t vendorId, uint16_t productId);
