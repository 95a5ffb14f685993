/*
 * Sorts latency samples and publishes picked ranks as counters.
 */
#include "bench/platform/audio/LatencyReport.h"

#include <algorithm>

namespace jt6bench {

void ReportLatencies(benchmark::State& state, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    // No interpolation: 40 samples give sorted indexes 20, 4, 36 and 39.
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p10_ms"] = samples[samples.size() / 10];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.back();
}

} // namespace jt6bench
