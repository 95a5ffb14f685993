#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace jt6bench {

// Sets the counters of a latency benchmark from its samples in milliseconds:
// median_ms, p10_ms, p90_ms and max_ms. Nothing when there are none.
void ReportLatencies(benchmark::State& state, std::vector<double> samples);

} // namespace jt6bench
