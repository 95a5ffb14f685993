#include "platform/audio/Resampler.h"

#include "platform/audio/SharedLibrary.h"

#include <soxr.h>

namespace libQVAudio {

bool Resample(const std::vector<float>& in, uint16_t channels, uint32_t fromRate, uint32_t toRate,
              std::vector<float>& out, std::string& reason)
{
    SharedLibrary library;
    decltype(&::soxr_oneshot) oneshot = nullptr;
    if (!library.Open("libsoxr.so.0", reason) || !library.Resolve("soxr_oneshot", oneshot, reason))
        return false;
    const std::size_t inFrames = in.size() / channels;
    const std::size_t outFrames = static_cast<std::size_t>((uint64_t(inFrames) * toRate + fromRate / 2) / fromRate);
    if (outFrames == 0) {
        // libsoxr must not be handed an empty output (it writes to it anyway).
        reason = "the clip is shorter than one frame at " + std::to_string(toRate) + " Hz";
        return false;
    }
    out.assign(outFrames * channels, 0.0f);
    std::size_t used = 0;
    std::size_t made = 0;
    const soxr_error_t error = oneshot(fromRate, toRate, channels, in.data(), inFrames, &used, out.data(), outFrames,
                                       &made, nullptr, nullptr, nullptr);
    if (error) {
        reason = std::string("the clip cannot be converted to ") + std::to_string(toRate) + " Hz: " + error;
        return false;
    }
    if (made == 0) {
        reason = "converting the clip to " + std::to_string(toRate) + " Hz produced nothing";
        return false;
    }
    // Frames the converter did not fill (a rounding at the end) stay silent.
    return true;
}

} // namespace libQVAudio
