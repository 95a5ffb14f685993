#include "platform/audio/WaveDecoder.h"

#include "platform/audio/Resampler.h"
#include "platform/audio/SndfileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libQVAudio {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

uint16_t readLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t readLe32(const unsigned char* p)
{
    // Each byte is widened before its shift, since a high byte of 0x80 or more would overflow a
    // signed int. Bytes 24 08 00 00 give 0x0824 = 2084.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Bytes outside printable ASCII become '?', so a damaged id can still go into a message; the space
// in "fmt " is kept.
std::string chunkName(const unsigned char* id)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += (id[i] >= 0x20 && id[i] < 0x7f) ? static_cast<char>(id[i]) : '?';
    return name;
}

struct Chunk {
    const unsigned char* body = nullptr;
    uint32_t length = 0;
};

// Walks the RIFF chunk list and finds the format and the samples. A clip that
// lost its tail is refused, so that a damaged resource is reported rather
// than played short.
bool findChunks(const unsigned char* bytes, std::size_t size, Chunk& format, Chunk& data, std::size_t& riffSize,
                std::string& reason)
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
    riffSize = static_cast<std::size_t>(declared);
    uint64_t at = 12;
    while (at < declared) {
        if (declared - at < 8) {
            reason = "the clip ends inside a chunk header at byte " + std::to_string(at);
            return false;
        }
        const std::string name = chunkName(bytes + at);
        const uint32_t length = readLe32(bytes + at + 4);
        if (length > declared - at - 8) {
            reason = "the \"" + name + "\" chunk is truncated: it declares " + std::to_string(length) + " bytes, "
                     + std::to_string(declared - at - 8) + " are present";
            return false;
        }
        if (name == "fmt " && !format.body)
            format = {bytes + at + 8, length};
        else if (name == "data" && !data.body)
            data = {bytes + at + 8, length};
        // Chunks are padded to an even length; a missing pad after the last
        // chunk is harmless.
        at += 8 + uint64_t(length) + (length & 1);
    }
    if (!format.body) {
        reason = "the WAVE file has no \"fmt \" chunk";
        return false;
    }
    if (!data.body) {
        reason = "the WAVE file has no \"data\" chunk";
        return false;
    }
    if (format.length < 16) {
        reason = "the \"fmt \" chunk is " + std::to_string(format.length) + " bytes, shorter than a WAVE format";
        return false;
    }
    return true;
}

struct Format {
    uint16_t tag = 0; // the encoding; the sub-format's for WAVE_FORMAT_EXTENSIBLE
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

Format readFormat(const Chunk& chunk)
{
    const unsigned char* f = chunk.body;
    Format format{readLe16(f), readLe16(f + 2), readLe32(f + 4), readLe16(f + 12), readLe16(f + 14)};
    if (format.tag == kTagExtensible && chunk.length >= 40)
        format.tag = readLe16(f + 24); // the first two bytes of the sub-format GUID
    return format;
}

// Whether the player reads this encoding itself: integer PCM of 8 to 32 bits
// and float of 32 or 64, with whole bytes per sample.
bool isOwnEncoding(const Format& f)
{
    const bool pcm = f.tag == kTagPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool real = f.tag == kTagFloat && (f.bits == 32 || f.bits == 64);
    return (pcm || real) && f.blockAlign == f.channels * (f.bits / 8);
}

// Float samples are full scale at +-1; a file may hold anything beyond (and
// NaN), which is brought into range (NaN as silence) before it reaches the
// mix.
float clampSample(double v)
{
    if (std::isnan(v))
        return 0.0f;
    return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

float sampleAt(const unsigned char* p, const Format& f)
{
    switch (f.tag == kTagFloat ? -f.bits : f.bits) {
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<int16_t>(readLe16(p))) / 32768.0f;
    case 24: // the top three bytes of a 32-bit word
        return static_cast<float>(
                   static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24))
               / 2147483648.0f;
    case 32: return static_cast<float>(static_cast<int32_t>(readLe32(p)) / 2147483648.0);
    case -32: {
        const uint32_t bits = readLe32(p);
        float v;
        std::memcpy(&v, &bits, 4);
        return clampSample(v);
    }
    default: {
        const uint64_t bits = uint64_t(readLe32(p)) | uint64_t(readLe32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return clampSample(v);
    }
    }
}

// Decodes the first two channels (one for a mono clip): the player outputs
// no more.
std::vector<float> decodeOwn(const Chunk& data, const Format& f, uint32_t frames, uint16_t keep)
{
    std::vector<float> out(std::size_t(frames) * keep);
    const unsigned width = f.bits / 8;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < keep; ++c) {
            const unsigned char* p = data.body + std::size_t(i) * f.blockAlign + c * width;
            out[std::size_t(i) * keep + c] = sampleAt(p, f);
        }
    return out;
}

std::vector<float> keepTwoChannels(const std::vector<float>& in, uint16_t channels)
{
    const uint16_t keep = std::min<uint16_t>(channels, 2);
    if (keep == channels)
        return in;
    const std::size_t frames = in.size() / channels;
    std::vector<float> out(frames * keep);
    for (std::size_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < keep; ++c)
            out[i * keep + c] = in[i * channels + c];
    return out;
}

uint64_t framesAtOutputRate(uint64_t frames, uint32_t rate) { return (frames * PlayableClip::kRate + rate / 2) / rate; }

std::string tooLong(uint64_t frames, uint32_t rate)
{
    const uint64_t seconds = framesAtOutputRate(frames, rate) / PlayableClip::kRate;
    return "the clip would last " + std::to_string(seconds) + " s (" + std::to_string(frames) + " frames at "
           + std::to_string(rate) + " Hz), longer than the " + std::to_string(kMaxClipFrames / PlayableClip::kRate / 60)
           + " minutes a clip may last";
}

} // namespace

bool DecodeWave(const void* data, std::size_t size, DecodedWave& out, std::string& reason)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes && size != 0) {
        reason = "the clip has no bytes";
        return false;
    }
    Chunk formatChunk;
    Chunk dataChunk;
    std::size_t riffSize = 0;
    if (!findChunks(bytes, size, formatChunk, dataChunk, riffSize, reason))
        return false;
    const Format f = readFormat(formatChunk);
    if (f.channels == 0 || f.rate == 0 || f.blockAlign == 0) {
        reason = "the WAVE format names " + std::to_string(f.channels) + " channels at " + std::to_string(f.rate)
                 + " frames per second in blocks of " + std::to_string(f.blockAlign) + " bytes";
        return false;
    }

    std::vector<float> samples;
    uint16_t channels = f.channels;
    uint32_t rate = f.rate;
    uint64_t frames = 0;
    if (isOwnEncoding(f)) {
        frames = dataChunk.length / f.blockAlign;
        if (frames == 0) {
            reason = "the WAVE file holds no samples";
            return false;
        }
        if (framesAtOutputRate(frames, rate) > kMaxClipFrames) {
            reason = tooLong(frames, rate);
            return false;
        }
        if (f.tag == kTagPcm && f.bits == 16 && rate == PlayableClip::kRate) {
            out.sampleRate = rate;
            out.channels = channels;
            out.frames = static_cast<uint32_t>(frames);
            out.inPlace = true;
            out.clip = PlayableClip::InPlace(dataChunk.body, out.frames, channels);
            return true;
        }
        channels = std::min<uint16_t>(f.channels, 2);
        samples = decodeOwn(dataChunk, f, static_cast<uint32_t>(frames), channels);
    } else {
        // The bound at the file's own rate, checked again below at 48 kHz.
        const uint64_t maxFrames = (kMaxClipFrames * f.rate) / PlayableClip::kRate + 1;
        std::vector<float> all;
        // libsndfile sees the file as its RIFF header declares it: bytes after
        // it belong to no chunk (and a bogus chunk there made it spin).
        if (!ReadWithSndfile(bytes, riffSize, maxFrames, all, rate, channels, reason))
            return false;
        for (float& v : all)
            v = clampSample(v);
        frames = all.size() / channels;
        if (framesAtOutputRate(frames, rate) > kMaxClipFrames) {
            reason = tooLong(frames, rate);
            return false;
        }
        samples = keepTwoChannels(all, channels);
        out.channels = channels;
        channels = std::min<uint16_t>(channels, 2);
    }

    out.sampleRate = rate;
    if (out.channels == 0)
        out.channels = f.channels;
    out.frames = static_cast<uint32_t>(frames);
    out.inPlace = false;
    if (rate != PlayableClip::kRate) {
        std::vector<float> converted;
        if (!Resample(samples, channels, rate, PlayableClip::kRate, converted, reason))
            return false;
        samples = std::move(converted);
    }
    out.clip = PlayableClip::Owned(std::move(samples), channels);
    return true;
}

} // namespace libQVAudio
