#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 8-bit checksum in the last byte of every frame. The table is linear over
// XOR (T[i ^ j] == T[i] ^ T[j]); it is not the common CRC-8 table.
extern const std::array<uint8_t, 256> FrameChecksumTable;

// c = 0; for each byte b: c = T[b ^ c]; the checksum is ~c.
uint8_t FrameChecksum(const uint8_t* data, size_t size);
