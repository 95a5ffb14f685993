/*
 * Supplies the arithmetic that clips are built from: lengths in samples, mixing, random numbers,
 * filters, envelopes and oscillators. Times are in seconds and are turned into sample counts by
 * samplesFor, while oscillator phases are in cycles. Filters, Phase and Rng carry state from call
 * to call, so each instance must be fed one sample after another, and an extra call shifts what
 * follows.
 */
#include "tools/clipgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace clipgen {

std::size_t samplesFor(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

Signal silence(double seconds) { return Signal(samplesFor(seconds), 0.0f); }

void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain)
{
    // A negative start time becomes sample 0, so the source is moved to the beginning and not cut.
    const std::size_t start = samplesFor(atSeconds);
    if (dst.size() < start + src.size())
        dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[start + i] += static_cast<float>(src[i] * gain);
}

void scale(Signal& s, double gain)
{
    for (float& x : s)
        x = static_cast<float>(x * gain);
}

double durationOf(const Signal& s) { return static_cast<double>(s.size()) / kRate; }

Rng::Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    // An xorshift state of zero would stay zero for good, so it is replaced.
    if (state_ == 0)
        state_ = 0x853C49E6748FEA9Bull;
    // The first eight outputs are discarded. Changing this count changes the sequence that each
    // seed gives.
    for (int i = 0; i < 8; ++i)
        next();
}

std::uint64_t Rng::next()
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The largest
// result is therefore just below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Truncation gives the range: for n = 6 a draw of 0.99 becomes 5.94 and then 5. n must be
// positive.
int Rng::below(int n) { return static_cast<int>(uniform() * n); }

double Rng::gauss()
{
    // Sum of twelve uniforms: close enough to normal for noise shaping and
    // free of library-defined algorithms.
    double s = 0;
    for (int i = 0; i < 12; ++i)
        s += uniform();
    // Twelve uniforms have a mean of 6 and a variance of 12 * 1/12 = 1, so subtracting 6 is
    // enough. Results stay within -6 and 6.
    return s - 6.0;
}

namespace {
struct Design {
    double w0, cosw, sinw;
};

Design design(double freq)
{
    // Limits the frequency to 10..23520 Hz. This keeps w0 below pi and sinw above zero, so alpha
    // is positive for a positive q.
    const double f = std::clamp(freq, 10.0, kRate * 0.49);
    const double w0 = 2 * kPi * f / kRate;
    return {w0, std::cos(w0), std::sin(w0)};
}
} // namespace

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 here lets process() leave that coefficient out.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowpass(double freq, double q)
{
    const Design d = design(freq);
    const double alpha = d.sinw / (2 * q);
    set((1 - d.cosw) / 2, 1 - d.cosw, (1 - d.cosw) / 2, 1 + alpha, -2 * d.cosw, 1 - alpha);
}

void Biquad::setBandpass(double freq, double q)
{
    const Design d = design(freq);
    const double alpha = d.sinw / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * d.cosw, 1 - alpha);
}

Biquad Biquad::lowpass(double freq, double q)
{
    Biquad b;
    b.setLowpass(freq, q);
    return b;
}

Biquad Biquad::highpass(double freq, double q)
{
    const Design d = design(freq);
    const double alpha = d.sinw / (2 * q);
    Biquad b;
    b.set((1 + d.cosw) / 2, -(1 + d.cosw), (1 + d.cosw) / 2, 1 + alpha, -2 * d.cosw, 1 - alpha);
    return b;
}

Biquad Biquad::bandpass(double freq, double q)
{
    Biquad b;
    b.setBandpass(freq, q);
    return b;
}

Biquad Biquad::peaking(double freq, double q, double gainDb)
{
    const Design d = design(freq);
    // This is the square root of the linear gain, since the numerator and denominator each
    // contribute it once at the centre: for 6 dB, a is about 1.41 and the gain a * a about 2.
    const double a = std::pow(10.0, gainDb / 40);
    const double alpha = d.sinw / (2 * q);
    Biquad b;
    b.set(1 + alpha * a, -2 * d.cosw, 1 - alpha * a, 1 + alpha / a, -2 * d.cosw, 1 - alpha / a);
    return b;
}

Biquad Biquad::highShelf(double freq, double gainDb)
{
    const Design d = design(freq);
    const double a = std::pow(10.0, gainDb / 40);
    // Equals the alpha of the other designs at q = 0.7071.
    const double alpha = d.sinw / 2 * std::sqrt(2.0);
    const double k = 2 * std::sqrt(a) * alpha;
    Biquad b;
    b.set(a * ((a + 1) + (a - 1) * d.cosw + k), -2 * a * ((a - 1) + (a + 1) * d.cosw),
          a * ((a + 1) + (a - 1) * d.cosw - k), (a + 1) - (a - 1) * d.cosw + k, 2 * ((a - 1) - (a + 1) * d.cosw),
          (a + 1) - (a - 1) * d.cosw - k);
    return b;
}

float Biquad::process(float x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved before the newer one is overwritten. The history keeps y as a
    // double, before it is rounded to float.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

OnePole::OnePole(double freq) { setFreq(freq); }

// Turns the cutoff into the share of the remaining distance covered per sample: 1000 Hz gives
// about 0.123. y_ is untouched, so the output doesn't jump.
void OnePole::setFreq(double freq) { a_ = 1.0 - std::exp(-2 * kPi * std::clamp(freq, 1.0, kRate * 0.45) / kRate); }

float OnePole::process(float x)
{
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
}

Envelope::Envelope(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

void Envelope::add(double t, double value) { points_.emplace_back(t, value); }

// Points must have been added in order of time. The cursor changes even though the method is
// const, so calls on one Envelope must not run at the same time.
double Envelope::at(double t) const
{
    if (points_.empty())
        return 0;
    if (t <= points_.front().first)
        return points_.front().second;
    if (t >= points_.back().first)
        return points_.back().second;
    // Most callers walk forward in time: start from the last segment used.
    if (cursor_ >= points_.size() - 1 || points_[cursor_].first > t)
        cursor_ = 0;
    // Stops at the last segment at the latest, because t is before the last point here.
    while (points_[cursor_ + 1].first < t)
        ++cursor_;
    const auto& [t0, v0] = points_[cursor_];
    const auto& [t1, v1] = points_[cursor_ + 1];
    // Two points may share a time; the first branch then avoids a division by zero.
    return t1 <= t0 ? v1 : v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

double Envelope::end() const { return points_.empty() ? 0 : points_.back().first; }

double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double hit(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    // An attack of 0 skips the ramp, so the division never sees zero.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

double Phase::tick(double freq)
{
    const double before = p_;
    p_ += freq / kRate;
    p_ -= std::floor(p_);
    return before;
}

namespace {
// Correction for a jump at the phase wrap, applied within one sample on either side. It rises from
// 0 to 1 just before the wrap, restarts at -1 and returns to 0 one step later. Subtracted from the
// sawtooth, it gives 0 at p = 0, midway through the jump.
double blep(double t, double dt)
{
    if (dt <= 0)
        return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

float sawBlep(double p, double dt) { return static_cast<float>(2 * p - 1 - blep(p, dt)); }

float squareBlep(double p, double dt, double duty)
{
    double v = p < duty ? 1 : -1;
    v += blep(p, dt);
    // The falling edge lies at p = duty, so the phase is shifted to put that edge at 0 and the
    // correction is taken with the opposite sign.
    double q = p - duty;
    q -= std::floor(q);
    v -= blep(q, dt);
    return static_cast<float>(v);
}

float sineOf(double p) { return static_cast<float>(std::sin(2 * kPi * p)); }

Signal noise(double seconds, Rng& rng)
{
    Signal s(samplesFor(seconds));
    for (float& x : s)
        x = static_cast<float>(rng.bipolar());
    return s;
}

void fadeEnds(Signal& s, double inSeconds, double outSeconds)
{
    // Fades longer than the signal are cut to its length. If the two overlap, both gains apply to
    // the shared samples.
    const std::size_t in = std::min(samplesFor(inSeconds), s.size());
    const std::size_t out = std::min(samplesFor(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i)
        s[i] = static_cast<float>(s[i] * (static_cast<double>(i) / in));
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] = static_cast<float>(s[s.size() - 1 - i] * (static_cast<double>(i) / out));
}

} // namespace clipgen
