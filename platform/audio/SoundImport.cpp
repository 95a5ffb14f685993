#include "platform/audio/SoundImport.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/PcmWave.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/SndfileApi.h"
#include "platform/audio/StreamResampler.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

namespace libQVAudio {

namespace {

constexpr uint32_t kRate = 48000;

// Peaks stay at or below -1 dBFS, measured as true peaks (4x oversampled). The
// limiter works on samples, so it aims a little lower and is tightened by what
// the oversampled measurement still finds above.
constexpr double kPeakCeilingDbfs = -1.0;
constexpr double kLimiterStartDbfs = -1.3;
constexpr uint32_t kLimiterAttack = kRate / 200; // 5 ms look-ahead
constexpr uint32_t kLimiterRelease = kRate / 20; // 50 ms recovery
constexpr int kLevelPasses = 5;                  // limiting lowers the loudness: measured again
constexpr double kLoudnessTolerance = 0.2;       // LU

// Decoding is 80 % of the work reported, levelling the rest.
constexpr double kDecodeShare = 0.8;
constexpr sf_count_t kBlockFrames = 8192;

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Reports progress to the caller, at most once per percent.
class ProgressReport {
public:
    explicit ProgressReport(const std::function<bool(double)>& callback) : callback_(callback) {}

    // False when the caller asked to stop.
    bool operator()(double done)
    {
        if (!callback_ || done < next_)
            return true;
        next_ = done + 0.01;
        return callback_(std::clamp(done, 0.0, 1.0));
    }

private:
    const std::function<bool(double)>& callback_;
    double next_ = 0;
};

ImportedSound refusal(ImportError error, const std::string& path, const std::string& why)
{
    ImportedSound sound;
    sound.error = error;
    sound.detail = path + ": " + why;
    // A cancellation is the user's choice, not a fault of the file.
    if (error == ImportError::Cancelled)
        ::SOUI::WriteLog(::SOUI::LOG_LEVEL_INFO, "audio", JT6_LOG_SITE, "sound import cancelled " + sound.detail);
    else
        JT6_AUDIO_ERROR("sound import refused " + sound.detail);
    return sound;
}

struct Decoded {
    std::vector<float> mono; // at kRate
    ImportError error = ImportError::None;
    std::string why;
};

// Decodes the file block by block, mixing each block to mono and converting
// it to kRate at once, so that only the mono result is ever held: at most
// kMaxImportSeconds x 48 kHz floats, 115 MB, whatever the file's own format.
Decoded decodeToMono(const std::string& path, ProgressReport& progress)
{
    Decoded result;
    const auto fail = [&result](ImportError error, std::string why) {
        result.error = error;
        result.why = std::move(why);
        result.mono.clear();
        return std::move(result);
    };
    SndfileApi sf;
    std::string reason;
    if (!sf.Load(reason))
        return fail(ImportError::NoDecoder, reason);
    SF_INFO info{};
    SNDFILE* opened = sf.open(path.c_str(), SFM_READ, &info);
    if (!opened)
        return fail(ImportError::Unreadable,
                    std::string("not in a sound format libsndfile reads (libsndfile: ") + sf.error(nullptr) + ")");
    const auto close = [&sf](SNDFILE* f) { sf.close(f); };
    const std::unique_ptr<SNDFILE, decltype(close)> file(opened, close);
    if (info.channels <= 0 || info.samplerate <= 0)
        return fail(ImportError::Unreadable, "the header names " + std::to_string(info.channels) + " channels at "
                                                 + std::to_string(info.samplerate) + " Hz");
    if (info.frames == 0)
        return fail(ImportError::NoAudio, "the file holds no samples");
    const auto maxFrames = static_cast<sf_count_t>(kMaxImportSeconds) * info.samplerate;
    // Some formats cannot state their length (a stream without an index):
    // libsndfile then reports the largest count, and decoding itself stops at
    // the limit.
    const bool lengthKnown = info.frames > 0 && info.frames < SF_COUNT_MAX;
    if (lengthKnown && info.frames > maxFrames)
        return fail(ImportError::TooLong, "it lasts " + std::to_string(info.frames / info.samplerate) + " s, more than "
                                              + std::to_string(kMaxImportSeconds) + " s");
    StreamResampler resampler;
    const bool convert = static_cast<uint32_t>(info.samplerate) != kRate;
    if (convert && !resampler.Start(static_cast<uint32_t>(info.samplerate), kRate, reason))
        return fail(ImportError::NoDecoder, reason);
    if (lengthKnown)
        result.mono.reserve(static_cast<std::size_t>(double(info.frames) * kRate / info.samplerate) + 1);
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<float> mixed(static_cast<std::size_t>(kBlockFrames));
    sf_count_t decoded = 0;
    for (;;) {
        const sf_count_t got = sf.readFloat(file.get(), block.data(), kBlockFrames);
        if (got <= 0)
            break;
        decoded += got;
        if (decoded > maxFrames)
            return fail(ImportError::TooLong, "it lasts more than " + std::to_string(kMaxImportSeconds) + " s");
        mixed.resize(static_cast<std::size_t>(got));
        for (std::size_t f = 0; f < mixed.size(); ++f) {
            double sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += block[f * channels + c];
            mixed[f] = static_cast<float>(sum / double(channels));
        }
        if (!convert)
            result.mono.insert(result.mono.end(), mixed.begin(), mixed.end());
        else if (!resampler.Feed(mixed, result.mono, reason))
            return fail(ImportError::Unreadable, reason);
        const double share = lengthKnown ? double(decoded) / double(info.frames) : double(decoded) / double(maxFrames);
        if (!progress(kDecodeShare * std::min(share, 1.0)))
            return fail(ImportError::Cancelled, "cancelled while decoding");
    }
    if (convert && !resampler.Finish(result.mono, reason))
        return fail(ImportError::Unreadable, reason);
    if (decoded == 0)
        return fail(ImportError::NoAudio, std::string("no samples could be decoded: ") + sf.error(file.get()));
    return result;
}

// Brings `mono` to the target loudness with its true peaks at or below the
// ceiling and returns it as 16-bit samples. Limiting lowers the loudness and
// the sample-based limiter misses peaks between samples, so the gain and the
// limiter's ceiling are corrected from a fresh measurement a few times.
bool level(std::vector<float> mono, std::vector<std::int16_t>& samples, ImportError& error, std::string& why,
           ProgressReport& progress)
{
    LoudnessLevel measured;
    if (!MeasureLoudness(mono, kRate, TruePeak::Skip, measured, why)) {
        error = ImportError::NoDecoder;
        return false;
    }
    if (!std::isfinite(measured.lufs)) {
        error = ImportError::NoAudio;
        why = "the sound is silent (below the -70 LUFS gate throughout)";
        return false;
    }
    double gainDb = kImportLoudnessLufs - measured.lufs;
    double ceilingDb = kLimiterStartDbfs;
    std::vector<float> out(mono.size());
    // A small margin keeps the 16-bit rounding below the ceiling too.
    const double ceilingWithMargin = kPeakCeilingDbfs - 0.02;
    double over = 0;
    for (int pass = 0; pass < kLevelPasses; ++pass) {
        LimitPeaks(mono, static_cast<float>(dbToGain(gainDb)), static_cast<float>(dbToGain(ceilingDb)), kLimiterAttack,
                   kLimiterRelease, out);
        if (!MeasureLoudness(out, kRate, TruePeak::Measure, measured, why)) {
            error = ImportError::NoDecoder;
            return false;
        }
        if (!progress(kDecodeShare + (1 - kDecodeShare) * (pass + 1) / kLevelPasses)) {
            error = ImportError::Cancelled;
            why = "cancelled while levelling";
            return false;
        }
        over = measured.truePeakDbfs - ceilingWithMargin;
        const double shortfall = kImportLoudnessLufs - measured.lufs;
        if (over <= 0 && std::fabs(shortfall) <= kLoudnessTolerance)
            break;
        if (over > 0)
            ceilingDb -= over + 0.05;
        gainDb += shortfall;
    }
    // Should the passes run out with a peak still above the ceiling, a plain
    // gain lowers every peak, the oversampled ones included, by as much.
    if (over > 0) {
        const auto lower = static_cast<float>(dbToGain(-over));
        for (float& x : out)
            x *= lower;
    }
    mono = {};
    samples.resize(out.size());
    std::transform(out.begin(), out.end(), samples.begin(), [](float x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    });
    return true;
}

} // namespace

ImportedSound ImportSoundFile(const std::string& path, const std::function<bool(double)>& progress)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return refusal(ImportError::Unreadable, path, ec ? ec.message() : "not a regular file");
    if (std::filesystem::file_size(path, ec) == 0 && !ec)
        return refusal(ImportError::NoAudio, path, "the file is empty");
    ProgressReport report(progress);
    Decoded decoded = decodeToMono(path, report);
    if (decoded.error != ImportError::None)
        return refusal(decoded.error, path, decoded.why);
    ImportedSound sound;
    std::vector<std::int16_t> samples;
    std::string why;
    if (!level(std::move(decoded.mono), samples, sound.error, why, report))
        return refusal(sound.error, path, why);
    sound.seconds = double(samples.size()) / kRate;
    sound.wave = PcmWaveFile(samples, kRate, 1);
    report(1.0);
    return sound;
}

std::optional<FittedWave> FitWaveToSize(std::span<const std::uint8_t> wave, std::size_t maxBytes)
{
    std::string reason;
    const std::optional<PcmWaveLayout> layout = ReadPcmWaveLayout(wave, reason);
    if (layout && layout->frames == 0)
        reason = "the clip holds no samples";
    if (!layout || layout->frames == 0) {
        JT6_AUDIO_ERROR("cannot fit the clip to " + std::to_string(maxBytes) + " bytes: " + reason);
        return std::nullopt;
    }
    const std::size_t frameBytes = layout->channels * 2u;
    FittedWave fitted;
    if (wave.size() <= maxBytes) {
        fitted.wave.assign(wave.begin(), wave.end());
        fitted.seconds = double(layout->frames) / layout->rate;
        return fitted;
    }
    if (maxBytes < kPcmWaveHeaderBytes + frameBytes) {
        JT6_AUDIO_ERROR("cannot fit the clip to " + std::to_string(maxBytes) + " bytes: not even one frame fits");
        return std::nullopt;
    }
    const std::size_t frames = std::min(layout->frames, (maxBytes - kPcmWaveHeaderBytes) / frameBytes);
    std::vector<std::int16_t> samples(frames * layout->channels);
    const std::uint8_t* from = wave.data() + layout->dataOffset;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(from[2 * i] | from[2 * i + 1] << 8);
    // A cut mid-sound would click: the last 30 ms fall linearly to silence.
    const std::size_t fade = std::min<std::size_t>(frames, layout->rate * 30 / 1000);
    for (std::size_t k = 0; k < fade; ++k) {
        const double gain = fade > 1 ? double(fade - 1 - k) / double(fade - 1) : 0.0;
        for (std::size_t c = 0; c < layout->channels; ++c) {
            std::int16_t& s = samples[(frames - fade + k) * layout->channels + c];
            s = static_cast<std::int16_t>(std::lround(s * gain));
        }
    }
    fitted.wave = PcmWaveFile(samples, layout->rate, layout->channels);
    fitted.seconds = double(frames) / layout->rate;
    fitted.shortened = true;
    return fitted;
}

} // namespace libQVAudio
