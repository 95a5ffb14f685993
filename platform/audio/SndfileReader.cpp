/*
 * Decodes a sound file held in memory to interleaved floats, giving libsndfile callbacks that
 * present the bytes as a file. ReadWithSndfile loads the library, opens the virtual file and
 * checks the header's claims before it allocates and decodes. The callbacks share one
 * MemoryReader, whose position stays between 0 and size.
 */
#include "platform/audio/SndfileReader.h"

#include "platform/audio/SndfileApi.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace libQVAudio {

namespace {

// libsndfile's virtual I/O over read-only bytes in memory.
struct MemoryReader {
    const unsigned char* bytes;
    sf_count_t size;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<MemoryReader*>(user)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    const sf_count_t base = whence == SEEK_CUR ? r->position : whence == SEEK_END ? r->size : 0;
    const sf_count_t target = base + offset;
    // The end itself is a valid target: in 100 bytes, 100 is accepted, while 101 fails and leaves
    // the position alone.
    if (target < 0 || target > r->size)
        return -1;
    r->position = target;
    return r->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    // A read at the end is cut short: 10 bytes wanted at position 96 of 100 give 4, then 0.
    const sf_count_t n = std::clamp<sf_count_t>(r->size - r->position, 0, count);
    std::memcpy(out, r->bytes + r->position, static_cast<std::size_t>(n));
    r->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

} // namespace

bool ReadWithSndfile(const unsigned char* bytes, std::size_t size, uint64_t maxFrames, std::vector<float>& samples,
                     uint32_t& rate, uint16_t& channels, std::string& reason)
{
    SndfileApi sf;
    if (!sf.Load(reason))
        return false;
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    // Must outlive the open handle, because the callbacks reach it through the user pointer.
    MemoryReader reader{bytes, static_cast<sf_count_t>(size)};
    SF_INFO info{};
    SNDFILE* file = sf.openVirtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        // Without a handle, sf_strerror tells why the last open failed.
        reason = std::string("the WAVE file cannot be decoded: ") + sf.error(nullptr);
        return false;
    }
    bool ok = false;
    // Channels and frames are known to be positive before the casts and products below. In the
    // last test, 1000 bytes allow 8000 samples, so 4000 stereo frames pass and 4001 do not.
    if (info.channels <= 0 || info.channels > std::numeric_limits<uint16_t>::max() || info.samplerate <= 0)
        reason = "the WAVE format names " + std::to_string(info.channels) + " channels at "
                 + std::to_string(info.samplerate) + " frames per second";
    else if (info.frames <= 0)
        reason = "the WAVE file holds no samples";
    else if (static_cast<uint64_t>(info.frames) > maxFrames)
        reason = "the WAVE file holds " + std::to_string(info.frames) + " frames, more than a clip may last";
    else if (static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels) > uint64_t(size) * 8)
        // No encoding libsndfile reads takes less than a bit per sample: a
        // header that claims more frames than that is damaged or crafted, and
        // decoding it would only make silence, slowly.
        reason = "the WAVE file claims " + std::to_string(info.frames) + " frames, more than its "
                 + std::to_string(size) + " bytes can hold";
    else {
        samples.assign(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels), 0.0f);
        const sf_count_t got = sf.readFloat(file, samples.data(), info.frames);
        // A short decode counts as failure, though samples keeps its full size with zeros at the
        // end.
        ok = got == info.frames;
        if (!ok)
            reason = "decoding stopped at frame " + std::to_string(got) + " of " + std::to_string(info.frames);
    }
    // Refusals fall through to here so that the handle is closed; rate and channels are then set
    // even when the result is false.
    sf.close(file);
    rate = static_cast<uint32_t>(info.samplerate);
    channels = static_cast<uint16_t>(info.channels);
    return ok;
}

} // namespace libQVAudio
