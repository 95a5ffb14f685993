#include "platform/audio/SoundImport.h"

namespace libQVAudio {

ImportedSound ImportSoundFile(const std::string& path, const std::function<bool(double)>&)
{
    ImportedSound sound;
    sound.error = ImportError::Unreadable;
    sound.detail = path + ": importing is not available yet";
    return sound;
}

std::optional<FittedWave> FitWaveToSize(std::span<const std::uint8_t>, std::size_t) { return std::nullopt; }

} // namespace libQVAudio
