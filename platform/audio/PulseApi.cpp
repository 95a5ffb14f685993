/*
 * Opens libpulse, then looks up one function after another from the header's list.
 */
#include "platform/audio/PulseApi.h"

namespace libQVAudio {

bool PulseApi::Load(std::string& reason)
{
    if (!library_.Open("libpulse.so.0", reason))
        return false;
#define JT6_PULSE_RESOLVE(name)                                                                                        \
    if (!library_.Resolve(#name, name, reason))                                                                        \
        return false;
    // A missing name ends Load midway with the earlier pointers already set, so after false none
    // of them may be called.
    JT6_PULSE_FUNCTIONS(JT6_PULSE_RESOLVE)
#undef JT6_PULSE_RESOLVE
    return true;
}

} // namespace libQVAudio
