// The WAVE reader: chunk validation, the own PCM and float decoding, and the
// libsndfile and resampling paths behind it. A clip it accepts has the
// frames it states, and samples decoded at the output rate stay in [-1, 1].
#include "QuietLog.h"
#include "platform/audio/WaveDecoder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using libQVAudio::PlayableClip;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly `size` bytes, so that a read past the end is caught.
    const std::vector<unsigned char> bytes(data, data + size);
    libQVAudio::DecodedWave wave;
    std::string reason;
    if (!libQVAudio::DecodeWave(bytes.data(), bytes.size(), wave, reason)) {
        if (reason.empty())
            std::abort();
        return 0;
    }
    if (wave.channels == 0 || wave.frames == 0 || wave.clip.Frames() == 0
        || wave.clip.Frames() > libQVAudio::kMaxClipFrames)
        std::abort();
    std::vector<float> out(2 * 4096);
    const bool atOutputRate = !wave.inPlace && wave.sampleRate == PlayableClip::kRate;
    for (uint64_t from = 0; from < wave.clip.Frames(); from += 4096) {
        wave.clip.Render(from, 4096, 1.0f, 1.0f, out.data());
        for (float v : out)
            if (!std::isfinite(v) || (atOutputRate && std::fabs(v) > 1.0f))
                std::abort();
    }
    return 0;
}
