#include "platform/audio/WaveDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace libQVAudio {

namespace {

uint32_t readLe32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string chunkName(const unsigned char* id)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += (id[i] >= 0x20 && id[i] < 0x7f) ? static_cast<char>(id[i]) : '?';
    return name;
}

// Walks the RIFF chunk list. libsndfile accepts files whose data chunk runs
// past the end (it plays what is there); a clip that lost its tail is refused
// here instead, so a damaged resource is reported rather than played short.
bool checkRiffStructure(const unsigned char* bytes, std::size_t size, std::string& reason)
{
    if (size == 0) {
        reason = "the clip is empty";
        return false;
    }
    if (size < 12) {
        reason = "the clip is " + std::to_string(size) + " bytes, shorter than a RIFF header";
        return false;
    }
    if (std::memcmp(bytes, "RIFF", 4) != 0) {
        reason = "the clip is not a RIFF file";
        return false;
    }
    if (std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        reason = "the RIFF file is not of form WAVE";
        return false;
    }
    const uint64_t declared = uint64_t(readLe32(bytes + 4)) + 8;
    if (declared > size) {
        reason = "the clip is truncated: its RIFF header declares " + std::to_string(declared) + " bytes, "
                 + std::to_string(size) + " are present";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    uint64_t at = 12;
    while (at < declared) {
        if (declared - at < 8) {
            reason = "the clip ends inside a chunk header at byte " + std::to_string(at);
            return false;
        }
        const std::string name = chunkName(bytes + at);
        const uint64_t length = readLe32(bytes + at + 4);
        if (length > declared - at - 8) {
            reason = "the \"" + name + "\" chunk is truncated: it declares " + std::to_string(length) + " bytes, "
                     + std::to_string(declared - at - 8) + " are present";
            return false;
        }
        if (name == "fmt ")
            haveFormat = true;
        else if (name == "data")
            haveData = true;
        // Chunks are padded to an even length; a missing pad after the last
        // chunk is harmless.
        at += 8 + length + (length & 1);
    }
    if (!haveFormat) {
        reason = "the WAVE file has no \"fmt \" chunk";
        return false;
    }
    if (!haveData) {
        reason = "the WAVE file has no \"data\" chunk";
        return false;
    }
    return true;
}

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
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = r->position;
    else if (whence == SEEK_END)
        base = r->size;
    const sf_count_t target = base + offset;
    if (target < 0 || target > r->size)
        return -1;
    r->position = target;
    return r->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(r->size - r->position, 0, count);
    std::memcpy(out, r->bytes + r->position, static_cast<std::size_t>(n));
    r->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

bool DecodeWave(const void* data, std::size_t size, DecodedClip& clip, std::string& reason)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes && size != 0) {
        reason = "the clip has no bytes";
        return false;
    }
    if (!checkRiffStructure(bytes, size, reason))
        return false;

    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryReader reader{bytes, static_cast<sf_count_t>(size)};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &reader));
    if (!file) {
        reason = std::string("the WAVE file cannot be decoded: ") + sf_strerror(nullptr);
        return false;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
        reason = "the file is not read as WAVE";
        return false;
    }
    if (info.channels <= 0 || info.channels > std::numeric_limits<uint16_t>::max() || info.samplerate <= 0) {
        reason = "the WAVE format names " + std::to_string(info.channels) + " channels at "
                 + std::to_string(info.samplerate) + " frames per second";
        return false;
    }
    if (info.frames <= 0) {
        reason = "the WAVE file holds no samples";
        return false;
    }
    if (info.frames > std::numeric_limits<uint32_t>::max()
        || static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels)
               > std::numeric_limits<std::size_t>::max() / sizeof(float)) {
        reason = "the WAVE file is too long";
        return false;
    }

    std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file.get(), samples.data(), info.frames);
    if (got != info.frames) {
        reason = "decoding stopped at frame " + std::to_string(got) + " of " + std::to_string(info.frames);
        return false;
    }
    clip.samples = std::move(samples);
    clip.sampleRate = static_cast<uint32_t>(info.samplerate);
    clip.channels = static_cast<uint16_t>(info.channels);
    clip.frames = static_cast<uint32_t>(info.frames);
    return true;
}

} // namespace libQVAudio
