#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace libQVAudio {

inline constexpr unsigned kMaxImportSeconds = 600; // longest file accepted

// The integrated loudness an imported sound is brought to: that of the built-in
// clips. Measured with libebur128 (mono, BS.1770 integrated) over the 61 clips
// of the resource package: -18.03 LUFS on average, every clip between -18.99
// and -18.00 (the clip generator masters them to -18).
inline constexpr double kImportLoudnessLufs = -18.0;

enum class ImportError { None, Unreadable, NoAudio, TooLong, Cancelled, NoDecoder };

struct ImportedSound {
    ImportError error = ImportError::None;
    std::string detail;             // for the log: what exactly went wrong
    std::vector<std::uint8_t> wave; // a complete 48 kHz mono 16-bit PCM WAV file
    double seconds = 0;
};

// Decodes the file (anything libsndfile reads), mixes to mono, resamples to 48 kHz with
// libsoxr, normalises to the built-in clips' loudness (ITU-R BS.1770 integrated, libebur128)
// and limits peaks to -1 dBFS. Any thread; `progress` (0..1) is called now and then from that
// thread and returns false to cancel.
[[nodiscard]] ImportedSound ImportSoundFile(const std::string& path, const std::function<bool(double)>& progress = {});

struct FittedWave {
    std::vector<std::uint8_t> wave;
    double seconds = 0;
    bool shortened = false;
};

// Shortens a 16-bit PCM WAV so that the whole file, header included, is at most maxBytes,
// with a 30 ms fade-out at the cut; the header describes exactly the bytes. Unchanged copy
// when it fits; nullopt (logged) when `wave` is not such a file or holds no frame.
[[nodiscard]] std::optional<FittedWave> FitWaveToSize(std::span<const std::uint8_t> wave, std::size_t maxBytes);

} // namespace libQVAudio
