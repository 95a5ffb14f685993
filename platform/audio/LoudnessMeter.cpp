/*
 * Measures the loudness, and on request the true peak, of mono samples with libebur128, which is
 * opened at run time instead of being linked. Each call resolves the functions it needs, creates a
 * meter, feeds it all the samples and only then asks for results. Nothing is kept between calls,
 * and a failure at any step ends the call with a reason.
 */
#include "platform/audio/LoudnessMeter.h"

#include "platform/audio/SharedLibrary.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace libQVAudio {

namespace {

struct Ebur128Api {
    decltype(&::ebur128_init) init = nullptr;
    decltype(&::ebur128_destroy) destroy = nullptr;
    decltype(&::ebur128_add_frames_float) addFrames = nullptr;
    decltype(&::ebur128_loudness_global) global = nullptr;
    decltype(&::ebur128_true_peak) truePeak = nullptr;

    // The chain stops at the first failure, so no later step runs or touches the reason. The
    // library has to be open before a symbol can be looked up in it.
    bool Load(std::string& reason)
    {
        return library.Open("libebur128.so.1", reason) && library.Resolve("ebur128_init", init, reason)
               && library.Resolve("ebur128_destroy", destroy, reason)
               && library.Resolve("ebur128_add_frames_float", addFrames, reason)
               && library.Resolve("ebur128_loudness_global", global, reason)
               && library.Resolve("ebur128_true_peak", truePeak, reason);
    }

    SharedLibrary library;
};

} // namespace

bool MeasureLoudness(std::span<const float> samples, uint32_t rate, TruePeak peak, LoudnessLevel& level,
                     std::string& reason)
{
    Ebur128Api api;
    if (!api.Load(reason))
        return false;
    const bool withPeak = peak == TruePeak::Measure;
    // The peak has to be asked for here: the library refuses a true-peak query on a state created
    // without that mode.
    ebur128_state* state = api.init(1, rate, withPeak ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I);
    if (!state) {
        reason = "libebur128 cannot measure at " + std::to_string(rate) + " Hz";
        return false;
    }
    const auto release = [&api](ebur128_state* s) { api.destroy(&s); };
    // Declared after api, so the state is destroyed first on every return, while the function
    // pointers are still there.
    const std::unique_ptr<ebur128_state, decltype(release)> owner(state, release);
    // Fed in blocks: the meter's own buffers stay small whatever the length.
    constexpr std::size_t kBlock = 1 << 16;
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        // With one channel a frame is one sample. 150000 samples go in as 65536, 65536 and 18928.
        const std::size_t count = std::min(kBlock, samples.size() - at);
        if (api.addFrames(state, samples.data() + at, count) != EBUR128_SUCCESS) {
            reason = "libebur128 cannot take the samples";
            return false;
        }
    }
    double highest = 0;
    // The loudness may already be stored when the peak query fails, so the level counts only when
    // the function returns true.
    if (api.global(state, &level.lufs) != EBUR128_SUCCESS
        || (withPeak && api.truePeak(state, 0, &highest) != EBUR128_SUCCESS)) {
        reason = "libebur128 cannot measure the sound";
        return false;
    }
    // The peak is a linear amplitude: 0.5 becomes about -6.02 dB, and a value above 1 gives a
    // positive level.
    level.truePeakDbfs = !withPeak ? NAN : highest > 0 ? 20 * std::log10(highest) : -INFINITY;
    return true;
}

} // namespace libQVAudio
