/*
 * Writes and reads 16-bit PCM WAVE files held in memory. The writer puts a fixed header before the
 * samples; the reader walks the chunks of a file and reports where the samples lie and how many
 * frames there are, without copying them. Both go through the same byte-wise little-endian
 * helpers, so the host's byte order does not matter.
 */
#include "platform/audio/PcmWave.h"

#include <algorithm>
#include <cstring>

namespace libQVAudio {

namespace {

// Only the low 16 bits are stored; putLe32 relies on that when it passes its whole value for the
// lower half.
void putLe16(std::uint8_t* at, uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(std::uint8_t* at, uint32_t value)
{
    putLe16(at, value);
    putLe16(at + 2, value >> 16);
}

uint32_t le16(const std::uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }

// The upper half is already unsigned when shifted, so a set top bit is no signed overflow.
uint32_t le32(const std::uint8_t* at) { return le16(at) | le16(at + 2) << 16; }

} // namespace

// The samples are interleaved, so their number counts every channel, not frames.
std::vector<std::uint8_t> PcmWaveFile(std::span<const std::int16_t> samples, uint32_t rate, uint16_t channels)
{
    const std::size_t dataBytes = samples.size() * 2;
    std::vector<std::uint8_t> wave(kPcmWaveHeaderBytes + dataBytes);
    std::uint8_t* h = wave.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the tag and the size field itself, 8 bytes.
    putLe32(h + 4, static_cast<uint32_t>(wave.size() - 8));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe32(h + 16, 16);
    putLe16(h + 20, 1); // PCM
    putLe16(h + 22, channels);
    putLe32(h + 24, rate);
    // Bytes per second: 44100 Hz stereo gives 176400, with 4 bytes per frame in the next field.
    putLe32(h + 28, rate * channels * 2u);
    putLe16(h + 32, channels * 2u);
    putLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    putLe32(h + 40, static_cast<uint32_t>(dataBytes));
    std::uint8_t* out = h + kPcmWaveHeaderBytes;
    for (const std::int16_t sample : samples) {
        putLe16(out, static_cast<uint16_t>(sample));
        out += 2;
    }
    return wave;
}

// Succeeds at the first data chunk and looks at nothing after it; the reason is set only on
// failure.
std::optional<PcmWaveLayout> ReadPcmWaveLayout(std::span<const std::uint8_t> wave, std::string& reason)
{
    if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0) {
        reason = "not a RIFF WAVE file (" + std::to_string(wave.size()) + " bytes)";
        return std::nullopt;
    }
    PcmWaveLayout layout;
    bool haveFormat = false;
    std::size_t at = 12;
    // The position never passes the end of the file, so this unsigned subtraction cannot wrap.
    while (wave.size() - at >= 8) {
        const std::uint8_t* chunk = wave.data() + at;
        const std::size_t length = le32(chunk + 4);
        const std::size_t room = wave.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > room) {
                reason = "the format chunk is " + std::to_string(length) + " bytes";
                return std::nullopt;
            }
            const uint32_t tag = le16(chunk + 8);
            // An extensible header keeps the actual format code at the start of its subformat, 24
            // bytes into the chunk's body. The length is tested before that field is read.
            const bool extensible = tag == 0xFFFE && length >= 40 && le16(chunk + 32) == 1;
            layout.channels = static_cast<uint16_t>(le16(chunk + 10));
            layout.rate = le32(chunk + 12);
            // The frame size must agree with the channel count, because the frame count below is
            // worked out from the channels.
            if ((tag != 1 && !extensible) || le16(chunk + 22) != 16 || layout.channels == 0 || layout.rate == 0
                || le16(chunk + 20) != layout.channels * 2u) {
                reason = "not 16-bit PCM (format " + std::to_string(tag) + ", " + std::to_string(le16(chunk + 22))
                         + " bits, " + std::to_string(layout.channels) + " channels at " + std::to_string(layout.rate)
                         + " Hz)";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                reason = "the samples come before the format";
                return std::nullopt;
            }
            if (length > room) {
                reason = "the data chunk declares " + std::to_string(length) + " bytes, " + std::to_string(room)
                         + " are present";
                return std::nullopt;
            }
            layout.dataOffset = at + 8;
            // The format check ruled out zero channels, so the divisor is not zero. A trailing
            // partial frame is left out: 10 bytes of stereo are 2 frames. An empty chunk is
            // accepted with 0 frames.
            layout.frames = length / (layout.channels * 2u);
            return layout;
        }
        if (length > room)
            break;
        // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 26. The limit
        // covers a last odd chunk whose padding byte is absent.
        at = std::min(wave.size(), at + 8 + length + (length & 1));
    }
    reason = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

} // namespace libQVAudio
