// Request/reply exchanges through the whole device stack with an instant
// simulated device, and the heap allocations each one costs (counted by a
// replaced operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceStack.h"
#include "HidDevice/ParameterController.h"
#include "tools/jt6sim/SimBackend.h"

namespace {
// Counts for the whole process, so allocations made on other threads during an exchange are
// included.
std::atomic<long long> allocations{0};
} // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

static void BM_KeyLoadDataExchange(benchmark::State& state)
{
    jt6sim::SimBackend backend;
    auto device = backend.AddDevice();
    device->SetRecording(false);
    CParameterController controller;
    DeviceStack stack = ConnectDeviceStack(backend, controller, kJt6DefaultVendorId, kJt6DefaultProductId);
    if (!stack.builder || !stack.manager->IsOpen()) {
        state.SkipWithError("simulated device did not open");
        return;
    }
    uint8_t frame[40] = {};
    uint8_t reply[40];
    const uint8_t block[32] = {1, 2, 3, 4};
    uint16_t index = 0;
    long long failures = 0;
    // Taken after the stack is connected, which keeps the cost of setting it up out of the figure.
    const long long before = allocations.load();
    for (auto _ : state) {
        // The 16-bit index wraps from 65535 to 0, so the number of iterations has no limit here.
        BuildKeyLoadDataFrame(frame, index++, block, 32);
        if (!stack.manager->SendAndReceive(frame, reply, kKeyLoadDataAttempts, kKeyLoadDataTimeoutMs))
            ++failures;
    }
    // Read before the counters are filled in, since adding them may allocate too.
    const long long allocated = allocations.load() - before;
    state.SetItemsProcessed(state.iterations());
    // An average: 3000 allocations over 1000 iterations are reported as 3.
    state.counters["allocs_per_exchange"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}
// Measured by wall clock, because the CPU time of the benchmark's thread would leave out its waits
// for replies.
BENCHMARK(BM_KeyLoadDataExchange)->UseRealTime();

BENCHMARK_MAIN();
