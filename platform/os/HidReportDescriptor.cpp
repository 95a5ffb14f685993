/*
 * Walks a HID report descriptor item by item, adds up the bits declared per report kind and report
 * ID, and turns the longest report of each kind into a byte length. Global items change a running
 * state that later Input, Output and Feature items read, so the order of the items decides the
 * result. Sums gather in local tables and reach the caller's layout only once the last item has
 * parsed, which is how a refused descriptor leaves it untouched.
 */
#include "platform/os/HidReportDescriptor.h"

#include <array>
#include <climits>

namespace jt6os {

namespace {

// Short-item tags with their type bits (bits 7..2 of the prefix byte).
constexpr uint8_t kInput = 0x80;
constexpr uint8_t kOutput = 0x90;
constexpr uint8_t kFeature = 0xB0;
constexpr uint8_t kReportSize = 0x74;
constexpr uint8_t kReportId = 0x84;
constexpr uint8_t kReportCount = 0x94;
constexpr uint8_t kPush = 0xA4;
constexpr uint8_t kPop = 0xB4;
constexpr uint8_t kLongItem = 0xFE;

constexpr int kMaxPushDepth = 16;

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

enum Kind { KindInput, KindOutput, KindFeature, KindCount };

// Most bits one report may declare: its length in bytes, with the report-ID
// byte, must fit an int.
constexpr uint64_t kMaxReportBits = (uint64_t(INT_MAX) - 1) * 8;

int WindowsLength(const std::array<uint64_t, 256>& bits, bool present)
{
    if (!present)
        return 0;
    uint64_t longest = 0;
    for (uint64_t b : bits)
        longest = b > longest ? b : longest;
    // Rounds up to whole bytes and adds the report-ID byte: 9 bits give (9 + 7) / 8 + 1 = 3. A
    // report that is present but has 0 bits gives 1.
    return static_cast<int>((longest + 7) / 8 + 1);
}

} // namespace

bool ParseHidReportDescriptor(const uint8_t* data, size_t size, HidReportLayout& layout)
{
    // Bits declared so far per kind and report ID.
    std::array<std::array<uint64_t, 256>, KindCount> bits{};
    std::array<bool, KindCount> present{};
    std::array<GlobalState, kMaxPushDepth> stack{};
    int depth = 0;
    GlobalState state;
    bool numbered = false;

    size_t at = 0;
    while (at < size) {
        const uint8_t prefix = data[at];
        // Tested before the short-item decoding, because the low bits of 0xFE would read there as
        // a two-byte item. A long item is the prefix, a length byte and a tag byte, then the data,
        // so a length of 5 skips 8 bytes.
        if (prefix == kLongItem) {
            if (at + 1 >= size)
                return false;
            const size_t total = 3 + data[at + 1];
            if (at + total > size)
                return false;
            at += total;
            continue;
        }
        const size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataSize > size)
            return false;
        // Item data is little-endian: the bytes 0x34 0x12 give 0x1234, and an item without data
        // gives 0.
        uint32_t value = 0;
        for (size_t i = 0; i < dataSize; ++i)
            value |= static_cast<uint32_t>(data[at + 1 + i]) << (8 * i);
        at += 1 + dataSize;

        switch (prefix & 0xFC) {
        case kReportSize: state.reportSize = value; break;
        case kReportCount: state.reportCount = value; break;
        case kReportId:
            if (value == 0 || value > 255)
                return false;
            state.reportId = static_cast<uint8_t>(value);
            numbered = true;
            break;
        case kPush:
            if (depth == kMaxPushDepth)
                return false;
            stack[depth++] = state;
            break;
        case kPop:
            if (depth == 0)
                return false;
            state = stack[--depth];
            break;
        case kInput:
        case kOutput:
        case kFeature: {
            const int kind = (prefix & 0xFC) == kInput    ? KindInput
                             : (prefix & 0xFC) == kOutput ? KindOutput
                                                          : KindFeature;
            // Both factors are below 2^32, so the product fits 64 bits; a
            // report longer than kMaxReportBits is refused.
            uint64_t& total = bits[kind][state.reportId];
            const uint64_t added = static_cast<uint64_t>(state.reportSize) * state.reportCount;
            // total never exceeds kMaxReportBits, so the subtraction cannot wrap, whereas total +
            // added could.
            if (added > kMaxReportBits - total)
                return false;
            total += added;
            present[kind] = true;
            break;
        }
        default: break;
        }
    }

    layout.numbered = numbered;
    layout.inputLength = WindowsLength(bits[KindInput], present[KindInput]);
    layout.outputLength = WindowsLength(bits[KindOutput], present[KindOutput]);
    layout.featureLength = WindowsLength(bits[KindFeature], present[KindFeature]);
    return true;
}

} // namespace jt6os
