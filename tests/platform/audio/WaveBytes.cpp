/*
 * Builds 16-bit PCM WAVE files in memory and computes test signals to put in them. The put helpers
 * append to one growing byte vector, so the order of calls in waveBytes is the layout of the file.
 * The signal functions produce 48 kHz mono, which matches the default arguments of waveBytes.
 */
#include "tests/platform/audio/WaveBytes.h"

#include <cmath>
#include <numbers>

namespace jt6test {

namespace {

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    // Low byte first whatever the host's byte order: 48000 (0xBB80) goes out as 80 BB 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void putId(std::vector<unsigned char>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(id[i]));
}

} // namespace

std::vector<unsigned char> waveBytes(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels)
{
    // The size counts samples over all channels, not frames, so the channel count does not enter
    // here.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    putId(out, "RIFF");
    // The size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. With 100 samples this is 236, in a file of 244 bytes.
    put32(out, 36 + dataBytes);
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    putId(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> sineTone(double hz, double seconds, double amplitude)
{
    std::vector<int16_t> out(static_cast<std::size_t>(48000 * seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * double(i) / 48000.0)));
    return out;
}

std::vector<int16_t> chirp(double fromHz, double toHz, double seconds, double amplitude)
{
    std::vector<int16_t> out(static_cast<std::size_t>(48000 * seconds));
    const double rate = (toHz - fromHz) / seconds;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / 48000.0;
        // The phase is the integral of the frequency fromHz + rate * t, hence the half. From 100
        // to 300 Hz in 2 s, rate is 100 and the end lies at 200 + 200 = 400 cycles, the average
        // 200 Hz over 2 s.
        const double phase = 2 * std::numbers::pi * (fromHz * t + rate * t * t / 2);
        out[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return out;
}

} // namespace jt6test
