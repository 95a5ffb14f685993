// jt6sim: runs a key-load transfer against a simulated JT6 through the device
// stack, in one process, and prints what the device received. For manual
// experiments with the device link and its faults.
//
//   jt6sim [--bytes N] [--key 1|2|3] [--fault none|noreply|badcrc|badflag]
//          [--delay MS] [--unplug-at BLOCK] [--output-length L] [--verbose]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceStack.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Protocol/Protocol.h"
#include "tools/jt6sim/SimBackend.h"

namespace {

// Returns 2 so that main can return the call directly; a device that does not open or a failed
// transfer gives 1.
int Usage()
{
    std::fprintf(stderr, "usage: jt6sim [--bytes N] [--key 1|2|3] [--fault none|noreply|badcrc|badflag] "
                         "[--delay MS] [--unplug-at BLOCK] [--output-length L] [--verbose]\n");
    return 2;
}

// Prints one frame as hex on one line. The report-ID byte is absent, since ReceivedFrames starts
// at byte 1 of the report.
void PrintFrame(const jt6sim::SimFrame& frame)
{
    for (uint8_t b : frame)
        std::printf("%02X ", b);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t bytes = 100;
    int key = kKeyA;
    jt6sim::ReplyPlan plan;
    int unplugAt = -1;
    jt6sim::SimDeviceConfig config;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Null for the last argument. --verbose is handled before the null check because it takes
        // no value, so it may stand last.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--verbose") {
            verbose = true;
            continue;
        }
        if (!value)
            return Usage();
        // Steps over the value, so the loop does not read it as an option.
        ++i;
        if (arg == "--bytes")
            bytes = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "--key")
            key = std::atoi(value);
        else if (arg == "--delay")
            plan.delayMs = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "--unplug-at")
            unplugAt = std::atoi(value);
        else if (arg == "--output-length")
            config.outputReportLength = std::atoi(value);
        else if (arg == "--fault") {
            const std::string_view fault = value;
            if (fault == "none")
                plan.fault = jt6sim::ReplyFault::None;
            else if (fault == "noreply")
                plan.fault = jt6sim::ReplyFault::NoReply;
            else if (fault == "badcrc")
                plan.fault = jt6sim::ReplyFault::BadChecksum;
            else if (fault == "badflag")
                plan.fault = jt6sim::ReplyFault::BadFlag;
            else
                return Usage();
        } else
            return Usage();
    }

    jt6sim::SimBackend backend;
    auto device = backend.AddDevice(config);
    // No plans are queued, so this one answers every request with a right checksum: the fault and
    // delay hit the begin request too, not just the data blocks.
    device->SetDefaultReply(plan);
    device->UnplugAtBlock(unplugAt);

    CParameterController controller;
    DeviceStack stack = ConnectDeviceStack(backend, controller, config.vendorId, config.productId);
    // The order matters: without a builder the test stops before manager is dereferenced.
    if (!stack.builder || !stack.manager->IsOpen()) {
        std::printf("device not opened\n");
        return 1;
    }
    std::printf("opened %s\n", std::string(stack.builder->GetCurrentDevicePath()).c_str());

    std::vector<uint8_t> clip(bytes);
    // The pattern repeats every 256 bytes, so a payload byte shows its offset in the verbose dump:
    // byte 300 holds 44.
    for (uint32_t i = 0; i < bytes; ++i)
        clip[i] = static_cast<uint8_t>(i);

    const auto start = std::chrono::steady_clock::now();
    uint8_t frame[kFrameLength];
    uint8_t reply[kFrameLength];
    BuildKeyLoadBeginFrame(frame, static_cast<uint8_t>(key), bytes);
    // ok also guards the loop below: if the begin request fails, no data block is sent.
    bool ok = stack.manager->SendAndReceive(frame, reply, kKeyLoadBeginAttempts, kKeyLoadBeginTimeoutMs);
    uint32_t sent = 0;
    for (uint16_t block = 0; ok && sent < bytes; ++block) {
        // The last block may be short: 100 bytes go out as blocks 0 to 2 of 32 bytes and block 3
        // of 4. The subtraction cannot wrap, as the loop runs only while sent < bytes.
        const int count = static_cast<int>(bytes - sent < 32 ? bytes - sent : 32);
        BuildKeyLoadDataFrame(frame, block, clip.data() + sent, count);
        ok = stack.manager->SendAndReceive(frame, reply, kKeyLoadDataAttempts, kKeyLoadDataTimeoutMs);
        // Counts acknowledged bytes only; the first failed block ends the loop and leaves sent at
        // the bytes before it.
        if (ok)
            sent += static_cast<uint32_t>(count);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    // The report count includes the begin request and any repeated writes, so it can exceed the
    // number of blocks.
    std::printf("%s: %u of %u bytes acknowledged, %zu reports received by the device, %.1f ms\n",
                ok ? "done" : "failed", sent, bytes, device->ReceivedCount(), ms);
    if (verbose)
        for (const auto& received : device->ReceivedFrames())
            PrintFrame(received);
    stack.manager->Close();
    return ok ? 0 : 1;
}
