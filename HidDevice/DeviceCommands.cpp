/*
 * Fills the caller's frame buffer with the begin request that announces a key load, or with one of
 * the data blocks that follow it.
 */
#include "HidDevice/DeviceCommands.h"

#include <cstring>

#include "HidDevice/Protocol/Protocol.h"

void BuildKeyLoadBeginFrame(uint8_t* frame, uint8_t key, uint32_t byteCount)
{
    const uint32_t blocks = KeyLoadBlockCount(byteCount);
    std::memset(frame, 0, kFrameLength);
    frame[kFrameCommand] = CMD_KEY_LOAD_BEGIN;
    frame[4] = key;
    // For 1000 bytes there are 32 blocks, so bytes 5-6 hold 0x20 0x00 and bytes 7-8 hold 0xE8
    // 0x03.
    frame[5] = static_cast<uint8_t>(blocks & 0xFF);
    frame[6] = static_cast<uint8_t>((blocks >> 8) & 0xFF);
    frame[7] = static_cast<uint8_t>(byteCount & 0xFF);
    frame[8] = static_cast<uint8_t>((byteCount >> 8) & 0xFF);
}

void BuildKeyLoadDataFrame(uint8_t* frame, uint16_t blockIndex, const uint8_t* data, int count)
{
    frame[kFrameCommand] = CMD_KEY_LOAD_DATA;
    frame[kFrameArg1] = static_cast<uint8_t>(blockIndex & 0xFF);
    frame[kFrameArg2] = static_cast<uint8_t>(blockIndex >> 8);
    frame[kFrameStatus] = 0;
    // With 10 data bytes, bytes 14-38 must not keep the previous block's data; a full block
    // overwrites all 32 anyway.
    if (count < kKeyLoadBlockBytes)
        std::memset(frame + kFramePayload, 0, kFrameChecksum - kFramePayload);
    std::memcpy(frame + kFramePayload, data, static_cast<size_t>(count));
}
