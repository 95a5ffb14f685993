/*
 * Adds room reverberation to a clip, sample by sample. Every input sample feeds eight damped combs
 * in parallel, their sum runs through four all-pass stages in series, and the result is mixed over
 * the dry sample. The delay lines are built anew in each call, so nothing carries over from one
 * clip to the next.
 */
#include "tools/clipgen/Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace clipgen {

namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : buf_(length, 0.0f), feedback_(feedback), damping_(damping)
    {}

    float process(float x)
    {
        // Read before the slot is overwritten below, so the delay is exactly the buffer length.
        const float out = buf_[pos_];
        // A one-pole low-pass in the feedback path: the higher the damping, the more treble is
        // lost on each trip round the loop.
        store_ = static_cast<float>(out * (1 - damping_) + store_ * damping_);
        buf_[pos_] = static_cast<float>(x + store_ * feedback_);
        pos_ = (pos_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
    float store_ = 0;
    double feedback_, damping_;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buf_(length, 0.0f) {}

    float process(float x)
    {
        const float delayed = buf_[pos_];
        const float out = delayed - x;
        buf_[pos_] = x + delayed * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

// Mutually prime delay lengths in samples at 48 kHz.
constexpr std::array<std::size_t, 8> kCombLengths{1214, 1293, 1390, 1476, 1548, 1623, 1695, 1760};
constexpr std::array<std::size_t, 4> kAllPassLengths{605, 480, 371, 245};

// Input level of the combs (eight of them add up) and the make-up gain that
// brings a `wet` of 1 to about the level of the dry signal.
constexpr double kCombInput = 0.015;
constexpr double kWetGain = 3.0;

} // namespace

Signal reverb(const Signal& dry, const RoomSpec& room)
{
    std::vector<Comb> combs;
    // Feedback runs from 0.7 to 0.98 for sizes 0 to 1 (0.896 at the default 0.7); it must stay
    // below 1 or the tail would not die away.
    for (std::size_t len : kCombLengths)
        combs.emplace_back(len, 0.7 + 0.28 * room.size, room.damping);
    std::vector<AllPass> allpasses;
    for (std::size_t len : kAllPassLengths)
        allpasses.emplace_back(len);

    Signal out(dry.size() + samplesFor(room.tail), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = i < dry.size() ? dry[i] : 0.0f;
        float acc = 0;
        for (Comb& c : combs)
            acc += c.process(static_cast<float>(x * kCombInput));
        for (AllPass& a : allpasses)
            acc = a.process(acc);
        out[i] = static_cast<float>(x + acc * room.wet * kWetGain);
    }
    return out;
}

} // namespace clipgen
