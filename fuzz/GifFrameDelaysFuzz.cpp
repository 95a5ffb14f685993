// The GIF block walker that reads the frame delays.
#include "platform/ui/GifFrameDelays.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int> delays;
    const bool ok = SOUI::ReadGifFrameDelays({data, size}, delays);
    for (int delay : delays)
        if (delay < 0 || delay > 0xFFFF)
            std::abort();
    if (!ok && !delays.empty())
        std::abort();
    return 0;
}
