#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/HidReportDescriptor.h"

using jt6os::HidReportLayout;
using jt6os::ParseHidReportDescriptor;

namespace {

// Reads a fixture of hex bytes; '#' starts a comment line.
std::vector<uint8_t> ReadHexFixture(const std::string& name)
{
    std::ifstream file(std::string(HID_FIXTURE_DIR) + "/" + name);
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        // Each word is read as base 16, so both "0A" and "0x0A" give 10.
        while (words >> word)
            bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

} // namespace

TEST(HidReportDescriptor, CountsReportLengthsWithTheReportIdByte)
{
    struct Case {
        const char* fixture;
        bool numbered;
        int input, output, feature;
    };
    // Lengths include the report ID byte even when the device does not number its reports: 40 data
    // bytes give 41, and a boot keyboard's 8 input bytes give 9. A kind of report that is absent
    // stays 0, without the extra byte.
    const Case cases[] = {
        {"jt6-vendor-40.hex", false, 41, 41, 0},
        {"boot-keyboard.hex", false, 9, 2, 0},
        {"numbered-multi.hex", true, 4, 64, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto bytes = ReadHexFixture(c.fixture);
        // A fixture that cannot be opened reads as empty, so this stops the test before the parser
        // is blamed.
        ASSERT_FALSE(bytes.empty());
        HidReportLayout layout;
        ASSERT_TRUE(ParseHidReportDescriptor(bytes.data(), bytes.size(), layout));
        EXPECT_EQ(layout.numbered, c.numbered);
        EXPECT_EQ(layout.inputLength, c.input);
        EXPECT_EQ(layout.outputLength, c.output);
        EXPECT_EQ(layout.featureLength, c.feature);
    }
}

TEST(HidReportDescriptor, RefusesMalformedDescriptors)
{
    auto bytes = ReadHexFixture("jt6-vendor-40.hex");
    const std::vector<std::vector<uint8_t>> malformed = {
        {bytes.begin(), bytes.end() - 2}, // Output item cut after its prefix
        {0x06, 0x00},                     // Usage Page missing a data byte
        {0xB4},                           // Pop without Push
        {0x85, 0x00},                     // report ID 0
        {0xFE, 0x05, 0x10, 0x01},         // long item running past the end
        // a report of (2^32 - 1)^2 bits, whose length fits no int
        {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02},
        // 2^31 bytes, as four Input items of 2^29 bytes each
        {0x76, 0x00, 0x01, 0x97, 0x00, 0x00, 0x00, 0x01, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02},
    };
    for (size_t i = 0; i < malformed.size(); ++i) {
        SCOPED_TRACE(i);
        HidReportLayout layout;
        EXPECT_FALSE(ParseHidReportDescriptor(malformed[i].data(), malformed[i].size(), layout));
    }
}

namespace {

// Report Size 8, Report Count n (4 data bytes), then one main item.
std::vector<uint8_t> BytesReport(uint32_t count, uint8_t mainItem)
{
    return {0x75,
            0x08,
            0x97,
            static_cast<uint8_t>(count),
            static_cast<uint8_t>(count >> 8),
            static_cast<uint8_t>(count >> 16),
            static_cast<uint8_t>(count >> 24),
            mainItem,
            0x02};
}

} // namespace

TEST(HidReportDescriptor, RefusesReportsWhoseLengthDoesNotFitAnInt)
{
    const std::vector<std::vector<uint8_t>> tooLong = {
        // 2^30 + 10 fields of 32 bits: 4 GiB + 40 bytes, which must not read
        // as a 41-byte report.
        {0x75, 0x20, 0x97, 0x0A, 0x00, 0x00, 0x40, 0x91, 0x02},
        BytesReport(0x7FFFFFFFu, 0x81), // one byte over with the ID byte
        // Size and count at their largest: the product alone is ~2^64.
        {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02, 0xB1, 0x02},
    };
    for (size_t i = 0; i < tooLong.size(); ++i) {
        SCOPED_TRACE(i);
        HidReportLayout layout;
        layout.outputLength = 41;
        EXPECT_FALSE(ParseHidReportDescriptor(tooLong[i].data(), tooLong[i].size(), layout));
        EXPECT_EQ(layout.outputLength, 41) << "layout untouched";
    }
    const auto longest = BytesReport(0x7FFFFFFEu, 0x91);
    HidReportLayout layout;
    ASSERT_TRUE(ParseHidReportDescriptor(longest.data(), longest.size(), layout));
    EXPECT_EQ(layout.outputLength, 0x7FFFFFFF);
}
