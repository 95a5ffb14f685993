#pragma once

#include <source_location>
#include <string_view>

namespace libQVAudio {

// Writes one error entry of the audio engine: to the toolkit's log manager at
// error level under the tag "audio" when one is installed and takes it, else to
// standard error. Never fails; safe from any thread.
void LogAudioError(std::string_view message, std::source_location where = std::source_location::current());

} // namespace libQVAudio
