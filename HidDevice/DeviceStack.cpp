#include "HidDevice/DeviceStack.h"

#include "HidDevice/ParameterController.h"

DeviceStack ConnectDeviceStack(jt6os::IHidBackend& backend, CParameterController& controller, uint16_t vendorId,
                               uint16_t productId)
{
    auto builder = std::make_unique<CHidDeviceBuilder>(backend);
    if (!builder->Init(&controller))
        return {};
    // A device that does not open now is opened when it arrives again
    // (DevicePresence); the stack itself stands.
    if (builder->FindDevices(vendorId, productId) > 0)
        (void)builder->OpenFirstDevice();
    DeviceStack stack;
    stack.manager = builder->GetDeviceManager();
    stack.builder = std::move(builder);
    return stack;
}
