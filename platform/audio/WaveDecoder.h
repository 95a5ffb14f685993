#pragma once

#include "platform/audio/PlayableClip.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace libQVAudio {

// The longest clip the player accepts, at the output rate: 15 minutes, far
// beyond any sound effect, and a bound on what a damaged or crafted header can
// make the player allocate (at most 15 min x 48 kHz x 2 channels of float,
// 346 MB, and the conversion time for that much).
inline constexpr uint64_t kMaxClipFrames = 15ull * 60 * PlayableClip::kRate;

// A WAVE file prepared for output, with its own format as the file states it.
struct DecodedWave {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint32_t frames = 0;
    bool inPlace = false; // `clip` reads the caller's bytes
    PlayableClip clip;
};

// Prepares `size` bytes at `data` that must form one complete RIFF WAVE file:
// the RIFF header, a "fmt " chunk and a "data" chunk, every chunk within the
// bytes and within the size the RIFF header declares, at least one frame.
// 16-bit PCM at 48 kHz is played in place (the bytes must then outlive the
// clip); other PCM and float files are decoded here, other encodings through
// libsndfile (loaded on first need), and other rates converted with libsoxr.
// A clip that would last longer than kMaxClipFrames at 48 kHz is refused
// before anything is decoded. On refusal returns false and says why.
[[nodiscard]] bool DecodeWave(const void* data, std::size_t size, DecodedWave& out, std::string& reason);

} // namespace libQVAudio
