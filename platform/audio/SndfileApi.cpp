/*
 * Fills a table of libsndfile function pointers at run time.
 */
#include "platform/audio/SndfileApi.h"

namespace libQVAudio {

bool SndfileApi::Load(std::string& reason)
{
    // The chain stops at the first failure, so reason describes that one.
    return library.Open("libsndfile.so.1", reason) && library.Resolve("sf_open", open, reason)
           && library.Resolve("sf_open_virtual", openVirtual, reason)
           && library.Resolve("sf_readf_float", readFloat, reason) && library.Resolve("sf_close", close, reason)
           && library.Resolve("sf_strerror", error, reason);
}

} // namespace libQVAudio
