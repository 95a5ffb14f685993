#pragma once

#include <cstdint>

// The commands the program sends to the device, with their frame builders.
// A builder fills bytes 0..38 of a 40-byte frame; the device manager adds the
// checksum when it sends it.

inline constexpr uint8_t CMD_KEY_LOAD_BEGIN = 0x92; // reply 0x93
inline constexpr uint8_t CMD_KEY_LOAD_DATA = 0x94;  // reply 0x95

inline constexpr int kKeyLoadBlockBytes = 32;
inline constexpr int kKeyLoadBeginAttempts = 3;
inline constexpr uint32_t kKeyLoadBeginTimeoutMs = 6000;
inline constexpr int kKeyLoadDataAttempts = 3;
inline constexpr uint32_t kKeyLoadDataTimeoutMs = 100;

// Device keys.
inline constexpr uint8_t kKeyA = 1;
inline constexpr uint8_t kKeyB = 2;
inline constexpr uint8_t kKeyC = 3;

// Number of 32-byte blocks that carry byteCount bytes.
inline constexpr uint32_t KeyLoadBlockCount(uint32_t byteCount)
{
    return (byteCount + kKeyLoadBlockBytes - 1) / kKeyLoadBlockBytes;
}

// Clears the frame and fills in a begin request for loading byteCount bytes
// into key: byte 4 the key, bytes 5-6 the block count and bytes 7-8 the low
// 16 bits of the byte count, both little-endian.
void BuildKeyLoadBeginFrame(uint8_t* frame, uint8_t key, uint32_t byteCount);

// Fills in the data request for block blockIndex with count (1..32) bytes of
// data: bytes 1-2 the index, little-endian, bytes 4.. the data. A full block
// leaves bytes 36-38 as they are (0 in a frame that held the begin request or
// another block); a short block clears bytes 4-38 before its data goes in.
void BuildKeyLoadDataFrame(uint8_t* frame, uint16_t blockIndex, const uint8_t* data, int count);
