// The device link's frames: the reply checker (first input byte: the reply
// code it expects) on any 40 bytes, a frame given
// its checksum passes it, and the key-load frame builders on any data.
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/Protocol/FrameChecksum.h"
#include "HidDevice/Protocol/Protocol.h"
#include "QuietLog.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The frame rules alone, without a device behind them.
class FrameRules final : public CProtocol {
public:
    void OnUnsolicitedFrame(const uint8_t*) override {}
    void OnAttach(ICommDeviceMgmt*) override {}
    void OnDetach() override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const FrameRules protocol;
    const int expected = data[0];
    std::array<uint8_t, kFrameLength> frame{};
    std::memcpy(frame.data(), data + 1, std::min<size_t>(size - 1, frame.size()));

    const bool accepted = protocol.CheckReply(frame.data(), expected);
    const bool sound = frame[kFrameChecksum] == FrameChecksum(frame.data(), kFrameChecksum)
                       && frame[kFrameCommand] == static_cast<uint8_t>(expected)
                       && frame[kFrameStatus] == kReplyStatusOk;
    if (accepted != sound)
        std::abort();

    protocol.EncryptFrame(frame.data());
    protocol.DecryptFrame(frame.data());
    frame[kFrameCommand] = static_cast<uint8_t>(expected);
    frame[kFrameStatus] = kReplyStatusOk;
    protocol.SetChecksum(frame.data());
    if (!protocol.CheckReply(frame.data(), expected))
        std::abort();

    // The builders write into the 40 bytes and nowhere else: a frame of
    // exactly that size on the heap, so that ASan sees a write past it.
    const auto built = std::make_unique<uint8_t[]>(kFrameLength);
    BuildKeyLoadBeginFrame(built.get(), data[0] % 4, static_cast<uint32_t>(size) * 977u);
    const int count = 1 + static_cast<int>(size % kKeyLoadBlockBytes);
    BuildKeyLoadDataFrame(built.get(), static_cast<uint16_t>(size), frame.data(), count);
    if (built[kFrameCommand] != CMD_KEY_LOAD_DATA)
        std::abort();
    return 0;
}
