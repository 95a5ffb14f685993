#pragma once

// Loads a built-in sound into a key of the device; the device link
// implements it (the transfer window and its worker).
class IDeviceKeyLoader {
public:
    virtual ~IDeviceKeyLoader() = default;
    // `soundId` is the id of the button whose context menu was opened,
    // `keyNumber` 1, 2 or 3 for key A, B or C.
    virtual void LoadSoundIntoKey(int soundId, int keyNumber) = 0;
};
