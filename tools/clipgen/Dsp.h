#pragma once

// Signal-processing building blocks of the clip generator: a deterministic
// random source, filters, envelopes, oscillators and mixing helpers. Every
// clip is mono at 48000 samples per second, held as floats in -1..1.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace clipgen {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

// Number of samples in `seconds` (rounded to the nearest sample).
std::size_t samplesFor(double seconds);

// A silent signal of the given length.
Signal silence(double seconds);

// Adds `src` times `gain` into `dst` starting at `atSeconds`; `dst` grows when
// the source reaches past its end.
void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);

// Multiplies every sample by `gain`.
void scale(Signal& s, double gain);

// Length of `s` in seconds.
double durationOf(const Signal& s);

// xorshift64* generator: the same seed gives the same sequence on every host,
// unlike the standard distributions whose algorithms are left to the library.
class Rng {
public:
    explicit Rng(std::uint64_t seed);

    std::uint64_t next();
    double uniform();                   // [0, 1)
    double bipolar();                   // [-1, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // 0 .. n-1
    double gauss();                     // mean 0, deviation 1

private:
    std::uint64_t state_;
};

// Second-order IIR section (direct form I) with the usual audio designs.
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.707);
    static Biquad highpass(double freq, double q = 0.707);
    static Biquad bandpass(double freq, double q); // 0 dB at the centre
    static Biquad peaking(double freq, double q, double gainDb);
    static Biquad highShelf(double freq, double gainDb);

    float process(float x);

    // Re-designs the section in place and keeps its state, for sweeps.
    void setBandpass(double freq, double q);
    void setLowpass(double freq, double q = 0.707);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass filter, cheap smoothing and tone control.
class OnePole {
public:
    explicit OnePole(double freq);
    void setFreq(double freq);
    float process(float x);

private:
    double a_ = 0, y_ = 0;
};

// Piecewise-linear curve through (time, value) points; before the first point
// it holds the first value, after the last the last value.
class Envelope {
public:
    Envelope() = default;
    Envelope(std::initializer_list<std::pair<double, double>> points);

    void add(double t, double value);
    double at(double t) const;
    double end() const;

private:
    std::vector<std::pair<double, double>> points_;
    mutable std::size_t cursor_ = 0;
};

// exp(-t / tau) for t >= 0, 0 before.
double decay(double t, double tau);

// Attack-then-exponential-decay shape: rises linearly over `attack`, then
// decays with time constant `tau`.
double hit(double t, double attack, double tau);

// Phase accumulator in cycles; tick() advances by freq / kRate and returns the
// phase before the step, in [0, 1).
class Phase {
public:
    explicit Phase(double start = 0) : p_(start) {}
    double tick(double freq);
    double value() const { return p_; }

private:
    double p_;
};

// Band-limited (polyBLEP) sawtooth and square at the phase `p` advancing by
// `dt` cycles per sample.
float sawBlep(double p, double dt);
float squareBlep(double p, double dt, double duty = 0.5);

// Sine of a phase in cycles.
float sineOf(double p);

// White noise of the given length.
Signal noise(double seconds, Rng& rng);

// Runs a whole signal through a filter.
template <typename Filter>
void filterInPlace(Signal& s, Filter f)
{
    for (float& x : s)
        x = f.process(x);
}

// Fades the first and last `seconds` linearly from and to zero.
void fadeEnds(Signal& s, double inSeconds, double outSeconds);

} // namespace clipgen
