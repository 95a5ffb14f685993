// Fitting a 16-bit PCM WAVE into a byte limit (the device's transfer limit):
// the first two input bytes give the limit, the rest is the file. A file that
// fits comes back unchanged; a cut one is a canonical WAVE within the limit
// whose header describes exactly its bytes and the frames it keeps.
#include "QuietLog.h"
#include "platform/audio/PcmWave.h"
#include "platform/audio/SoundImport.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t limit = data[0] | std::size_t(data[1]) << 8;
    // A copy of exactly the file's bytes, so that a read past the end is caught.
    const std::vector<std::uint8_t> wave(data + 2, data + size);
    const auto fitted = libQVAudio::FitWaveToSize(wave, limit);
    if (!fitted)
        return 0;
    if (!fitted->shortened) {
        if (fitted->wave != wave || wave.size() > limit)
            std::abort();
        return 0;
    }
    std::string reason;
    const auto layout = libQVAudio::ReadPcmWaveLayout(fitted->wave, reason);
    if (fitted->wave.size() > limit || !layout || layout->frames == 0
        || layout->dataOffset + layout->frames * layout->channels * 2 != fitted->wave.size()
        || fitted->seconds != double(layout->frames) / layout->rate)
        std::abort();
    return 0;
}
