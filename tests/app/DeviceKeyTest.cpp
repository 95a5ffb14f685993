// data.dat values and the command line's hidden-start option.
#include "app/DeviceKey.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The settings-file encoding: UTF-16LE with its byte-order mark (ASCII text only).
std::string Utf16Le(std::string_view ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct DeviceKeyCase {
    const char* name;
    std::optional<std::string> file; // none: no data.dat at all
    std::uint32_t vendorId;
    std::uint32_t productId;
};

class DeviceKeyTest : public testing::TestWithParam<DeviceKeyCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "jt6-datadat.XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_P(DeviceKeyTest, ReadsIdsAsDecimalProfileIntegers)
{
    const DeviceKeyCase& c = GetParam();
    const std::string path = DeviceKeyPath(folder_.string());
    EXPECT_EQ(path, (folder_ / "data.dat").string());
    if (c.file)
        std::ofstream(path, std::ios::binary) << *c.file;

    const DeviceKey key = ReadDeviceKey(path);
    EXPECT_EQ(key.vendorId, c.vendorId);
    EXPECT_EQ(key.productId, c.productId);
    // The search uses the low 16 bits.
    EXPECT_EQ(key.productId & 0xFFFFu, c.productId & 0xFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    DataDat, DeviceKeyTest,
    testing::Values(DeviceKeyCase{"Absent", std::nullopt, 0x34B7, 0x0A06},
                    DeviceKeyCase{"NoConfigSection", "[Other]\r\nvid=1\r\npid=2\r\n", 0x34B7, 0x0A06},
                    DeviceKeyCase{"Decimal", "[Config]\r\nvid=4660\r\npid=22136\r\n", 0x1234, 0x5678},
                    DeviceKeyCase{"HexadecimalReadsAsZero", "[Config]\r\nvid=0x1234\r\npid=0x0A06\r\n", 0, 0},
                    DeviceKeyCase{"AboveSixteenBitsKeptWhole", "[config]\r\nPID=70000\r\n", 0x34B7, 70000},
                    DeviceKeyCase{"NotANumber", "[Config]\r\nvid=abc\r\npid=12abc\r\n", 0, 12},
                    DeviceKeyCase{"Utf16WithMark", Utf16Le("[Config]\r\nvid=10\r\n"), 10, 0x0A06}),
    [](const testing::TestParamInfo<DeviceKeyCase>& info) { return std::string(info.param.name); });

TEST(CommandLineTest, HideIsACaseSensitiveSubstringOfAnyArgument)
{
    struct Case {
        std::vector<const char*> args;
        bool hidden;
    };
    const Case cases[] = {
        {{"velkor-jt6"}, false},
        {{"velkor-jt6", "-hide"}, true},
        {{"velkor-jt6", "-Hide"}, false},
        {{"velkor-jt6", "x-hidey"}, true},
        {{"velkor-jt6", "-onlydrv"}, false},
        {{"velkor-jt6", "-onlydrv", "--", "a-hide"}, true},
        {{"/opt/x-hide/velkor-jt6"}, false}, // the program's own path does not count
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(StartsHidden(argv), c.hidden) << c.args.back();
    }
}

} // namespace
