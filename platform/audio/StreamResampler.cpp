#include "platform/audio/StreamResampler.h"

#include "platform/audio/SharedLibrary.h"

#include <soxr.h>

namespace libQVAudio {

struct StreamResampler::State {
    SharedLibrary library;
    decltype(&::soxr_create) create = nullptr;
    decltype(&::soxr_process) process = nullptr;
    decltype(&::soxr_delete) destroy = nullptr;
    soxr_t converter = nullptr;
    double ratio = 1;
};

StreamResampler::StreamResampler() = default;

StreamResampler::~StreamResampler()
{
    if (state_ && state_->converter)
        state_->destroy(state_->converter);
}

bool StreamResampler::Start(uint32_t fromRate, uint32_t toRate, std::string& reason)
{
    auto state = std::make_unique<State>();
    if (!state->library.Open("libsoxr.so.0", reason) || !state->library.Resolve("soxr_create", state->create, reason)
        || !state->library.Resolve("soxr_process", state->process, reason)
        || !state->library.Resolve("soxr_delete", state->destroy, reason))
        return false;
    soxr_error_t error = nullptr;
    // No quality given: libsoxr's high quality (20 bits, 91 % bandwidth, linear phase).
    state->converter = state->create(fromRate, toRate, 1, &error, nullptr, nullptr, nullptr);
    if (!state->converter || error) {
        reason = "libsoxr cannot convert " + std::to_string(fromRate) + " Hz to " + std::to_string(toRate)
                 + " Hz: " + (error ? error : "no converter");
        if (state->converter)
            state->destroy(state->converter);
        return false;
    }
    state->ratio = double(toRate) / fromRate;
    state_ = std::move(state);
    return true;
}

bool StreamResampler::Feed(std::span<const float> in, std::vector<float>& out, std::string& reason)
{
    return Process(in.data(), in.size(), out, reason);
}

bool StreamResampler::Finish(std::vector<float>& out, std::string& reason) { return Process(nullptr, 0, out, reason); }

bool StreamResampler::Process(const float* in, std::size_t frames, std::vector<float>& out, std::string& reason)
{
    // A null input asks for what the filter still holds, which is all out
    // once a call leaves part of its room unused.
    const bool flushing = in == nullptr;
    for (;;) {
        const std::size_t room = static_cast<std::size_t>(double(frames) * state_->ratio) + 4096;
        const std::size_t at = out.size();
        out.resize(at + room);
        std::size_t used = 0;
        std::size_t made = 0;
        const soxr_error_t error = state_->process(state_->converter, in, frames, &used, out.data() + at, room, &made);
        out.resize(at + made);
        if (error) {
            reason = std::string("the sound cannot be converted: ") + error;
            return false;
        }
        if (flushing) {
            if (made < room)
                return true;
            continue;
        }
        in += used;
        frames -= used;
        if (frames == 0)
            return true;
        if (used == 0 && made == 0) {
            reason = "the converter took no samples";
            return false;
        }
    }
}

} // namespace libQVAudio
