/*
 * Checks how an epoch time becomes calendar fields and how those fields become a dump file name.
 * The Format helper runs the name function on a buffer of a chosen size and turns a refusal into a
 * fixed text. The calendar is tested on picked dates and then against gmtime_r.
 */
#include "platform/os/CrashDumpName.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using jt6os::DumpTime;
using jt6os::DumpTimeFromEpoch;
using jt6os::FormatDumpFileName;

namespace {

std::string Format(std::string_view folder, const DumpTime& time, std::size_t capacity = 512)
{
    // The buffer starts full of '#', so the '\0' found at index n below must have been written by
    // the call.
    std::string out(capacity, '#');
    const std::size_t n = FormatDumpFileName(out.data(), capacity, folder, "velkor-jt6", time);
    if (n == 0)
        return "<none>";
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

} // namespace

TEST(CrashDumpName, LocalTimeFromEpochAndOffset)
{
    struct Case {
        std::int64_t epoch;
        std::int64_t offset;
        DumpTime expected;
    };
    const Case cases[] = {
        {1563982212, 0, {2019, 7, 24, 15, 30, 12}},
        // 15:30:12 in UTC+8 is 07:30:12 UTC.
        {1563982212 - 8 * 3600, 8 * 3600, {2019, 7, 24, 15, 30, 12}},
        // A negative offset that moves the time back over New Year.
        {1577836800 + 1800, -3600, {2019, 12, 31, 23, 30, 0}},
        {951868799, 0, {2000, 2, 29, 23, 59, 59}},
        {4107542400, 0, {2100, 3, 1, 0, 0, 0}},
        {-1, 0, {1969, 12, 31, 23, 59, 59}},
        {-2208988800, 0, {1900, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Both times go through the same formatter, so one text comparison covers all six fields.
        const DumpTime t = DumpTimeFromEpoch(c.epoch, c.offset);
        EXPECT_EQ(Format("/d", t), Format("/d", c.expected)) << c.epoch << " " << c.offset;
    }
}

TEST(CrashDumpName, AgreesWithTheCLibraryOverCenturies)
{
    // Steps that are not whole days walk through every time of day and every
    // kind of year between 1700 and 2300.
    for (std::int64_t t = -8'520'000'000; t < 10'400'000'000; t += 86'399 * 13 + 17) {
        // A step is 86399 * 13 + 17 = 1123204 seconds, or 13 days and 4 seconds, so date and time
        // of day both move on.
        const std::time_t asTime = static_cast<std::time_t>(t);
        std::tm utc{};
        ASSERT_TRUE(gmtime_r(&asTime, &utc));
        const DumpTime d = DumpTimeFromEpoch(t, 0);
        // tm_year counts from 1900 and tm_mon from 0.
        ASSERT_EQ(d.year, utc.tm_year + 1900) << t;
        ASSERT_EQ(d.month, utc.tm_mon + 1) << t;
        ASSERT_EQ(d.day, utc.tm_mday) << t;
        ASSERT_EQ(d.hour, utc.tm_hour) << t;
        ASSERT_EQ(d.minute, utc.tm_min) << t;
        ASSERT_EQ(d.second, utc.tm_sec) << t;
    }
}

TEST(CrashDumpName, FileNameFromAFixedTime)
{
    EXPECT_EQ(Format("/home/u/.local/share/VelkorJt6", {2019, 7, 24, 15, 30, 12}),
              "/home/u/.local/share/VelkorJt6/velkor-jt6_20190724153012.dmp");
    EXPECT_EQ(Format("/tmp", {2021, 1, 2, 3, 4, 5}), "/tmp/velkor-jt6_20210102030405.dmp");
    // A folder with a trailing slash gets no second one.
    EXPECT_EQ(Format("/", {2021, 1, 2, 3, 4, 5}), "/velkor-jt6_20210102030405.dmp");
}

TEST(CrashDumpName, NameThatDoesNotFitIsRefused)
{
    const std::string full = "/tmp/velkor-jt6_20210102030405.dmp";
    const DumpTime t{2021, 1, 2, 3, 4, 5};
    // The name has 34 characters and needs one more for the terminator: 35 bytes hold it and 34 do
    // not.
    EXPECT_EQ(Format("/tmp", t, full.size() + 1), full);
    EXPECT_EQ(Format("/tmp", t, full.size()), "<none>");
    EXPECT_EQ(Format("/tmp", t, 1), "<none>");
    char none[1];
    // With capacity 0 there is no room even for a terminator, so the result is 0.
    EXPECT_EQ(FormatDumpFileName(none, 0, "/tmp", "x", t), 0u);
}
