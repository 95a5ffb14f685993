// data.dat: where it is looked for and its values; the command line's options.
#include "app/DeviceKey.h"
#include "app/CommandLine.h"

#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/os/ProfileTestFiles.h"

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
    // The mark bytes FF FE come first, then each character as its own byte followed by a zero high
    // byte: '[' becomes 5B 00. This holds for ASCII only.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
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
        // mkdtemp replaces the X characters in place, so it needs a writable string. Each test
        // gets a folder of its own, which TearDown removes with its contents.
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
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before it is read. Binary mode keeps the bytes as given.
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
                    DeviceKeyCase{"Utf16WithMark", Utf16Le("[Config]\r\nvid=10\r\n"), 10, 0x0A06},
                    DeviceKeyCase{"CommentedKeysAreNoKeys", "[Config]\n;vid=4660\n# pid=22136\n", 0x34B7, 0x0A06}),
    [](const testing::TestParamInfo<DeviceKeyCase>& info) { return std::string(info.param.name); });

// Anything but a regular file at data.dat is logged and reads as no file,
// without waiting (a FIFO would block a plain open for ever); a link to a
// regular file is read through.
TEST(DeviceKeyFileTest, OnlyARegularFileIsRead)
{
    const jt6test::TempFolder folder;
    for (const auto& c : jt6test::kNotAFileCases) {
        const std::string path = folder.File("n" + std::to_string(static_cast<int>(c.kind)));
        ASSERT_TRUE(jt6test::makeNotAFile(c.kind, path)) << c.name;
        jt6test::LogCapture log;
        const DeviceKey key = ReadDeviceKey(path);
        EXPECT_EQ(key.vendorId, 0x34B7u) << c.name;
        EXPECT_EQ(key.productId, 0x0A06u) << c.name;
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
    }
    const std::string real = folder.File("real.dat");
    std::ofstream(real) << "[Config]\nvid=5\n";
    const std::string link = DeviceKeyPath(folder.Path().string());
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    EXPECT_EQ(ReadDeviceKey(link).vendorId, 5u);
}

// The lookup order: next to the executable, else the system configuration
// folder; a file next to the executable wins whatever it holds.
TEST(DeviceKeyFileTest, NextToTheExecutableFirstThenTheConfigurationFolder)
{
    std::string pattern = (fs::temp_directory_path() / "jt6-datadat.XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const fs::path program = root / "bin";
    const fs::path config = root / "etc";
    fs::create_directories(program);
    fs::create_directories(config);
    const std::string local = (program / "data.dat").string();
    const std::string system = (config / "data.dat").string();

    EXPECT_EQ(FindDeviceKeyFile(program.string(), config.string()), system) << "neither exists";
    std::ofstream(system) << "[Config]\nvid=1\n";
    EXPECT_EQ(FindDeviceKeyFile(program.string(), config.string()), system);
    std::ofstream(local) << "";
    EXPECT_EQ(FindDeviceKeyFile(program.string(), config.string()), local) << "an empty file still counts";
    fs::remove(system);
    EXPECT_EQ(FindDeviceKeyFile(program.string(), config.string()), local);
    fs::remove_all(root);
}

// The data.dat the package installs in the configuration folder is only
// comments: the program behaves as without any file.
TEST(DeviceKeyFileTest, ShippedFileChangesNothing)
{
    const DeviceKey shipped = ReadDeviceKey(JT6_SHIPPED_DEVICE_KEY);
    const DeviceKey none = ReadDeviceKey("/nonexistent/data.dat");
    ASSERT_TRUE(fs::exists(JT6_SHIPPED_DEVICE_KEY));
    EXPECT_EQ(shipped.vendorId, none.vendorId);
    EXPECT_EQ(shipped.productId, none.productId);
}

// "-hide" is a case-sensitive substring of any argument, "--version" a whole
// argument; the program's own name or path counts for neither.
TEST(CommandLineTest, OptionsComeFromTheArgumentsAfterTheProgramName)
{
    struct Case {
        std::vector<const char*> args;
        bool hidden;
        bool version;
    };
    const Case cases[] = {
        {{"velkor-jt6"}, false, false},
        {{"velkor-jt6", "-hide"}, true, false},
        {{"velkor-jt6", "-Hide"}, false, false},
        {{"velkor-jt6", "x-hidey"}, true, false},
        {{"velkor-jt6", "-onlydrv"}, false, false},
        {{"velkor-jt6", "-onlydrv", "--", "a-hide"}, true, false},
        {{"/opt/x-hide/velkor-jt6"}, false, false},
        {{"velkor-jt6", "--version"}, false, true},
        {{"velkor-jt6", "-hide", "--version"}, true, true},
        {{"velkor-jt6", "-version"}, false, false},
        {{"velkor-jt6", "--Version"}, false, false},
        {{"velkor-jt6", "--version=1"}, false, false},
        {{"--version"}, false, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(StartsHidden(argv), c.hidden) << c.args.back();
        EXPECT_EQ(AsksForVersion(argv), c.version) << c.args.back();
    }
}

TEST(CommandLineTest, VersionWriteFailsOnAFullOutput)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(WriteVersion(full));
    std::fclose(full);
}

} // namespace
