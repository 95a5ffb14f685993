#pragma once

#include "platform/audio/SharedLibrary.h"

#include <sndfile.h>

#include <string>

namespace libQVAudio {

// The part of libsndfile the audio engine uses, loaded with dlopen on first
// need so that the program does not map the decoder (and the codecs it pulls
// in) at start-up.
struct SndfileApi {
    decltype(&::sf_open) open = nullptr;
    decltype(&::sf_open_virtual) openVirtual = nullptr;
    decltype(&::sf_readf_float) readFloat = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_strerror) error = nullptr;

    // Loads the library and resolves every entry; false with the reason.
    [[nodiscard]] bool Load(std::string& reason);

    SharedLibrary library;
};

} // namespace libQVAudio
