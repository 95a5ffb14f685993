#pragma once

#include <cstdint>

// An optional scrambler of whole frames, applied in place.
class ICommEncrypt {
public:
    virtual ~ICommEncrypt() = default;
    virtual void Encrypt(uint8_t* frame) = 0;
    virtual void Decrypt(uint8_t* frame) = 0;
};
