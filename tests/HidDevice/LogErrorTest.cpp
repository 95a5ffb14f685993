/*
 * Checks the level, tag, place and length limit of what LogError hands to the log, and where the
 * text goes when no log takes it. The first two tests read the entries back from a LogCapture
 * installed for the test; the last one captures standard error instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HidDevice/LogError.h"
#include "LogCapture.h"

TEST(LogError, GoesToTheLogManagerAtErrorLevelWithItsPlace)
{
    LogCapture log;
    // The LogError call must stay directly below this line, because the entry's line number is
    // compared with __LINE__ + 1.
    const int line = __LINE__ + 1;
    LogError("error code %ld", 31L);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, 4);
    EXPECT_EQ(entries[0].tag, "soui");
    EXPECT_EQ(entries[0].message, "error code 31");
    EXPECT_NE(entries[0].file.find("LogErrorTest.cpp"), std::string::npos);
    EXPECT_EQ(entries[0].line, line);
    EXPECT_NE(entries[0].function.find("TestBody"), std::string::npos);
}

TEST(LogError, CutsLongMessagesAt2048BytesWithTheTerminator)
{
    LogCapture log;
    const std::string longText(5000, 'x');
    LogError("%s", longText.c_str());
    ASSERT_EQ(log.Messages().size(), 1u);
    // 2048 bytes less the terminator leave 2047 of the 5000 characters.
    EXPECT_EQ(log.Messages()[0], std::string(2047, 'x'));
}

TEST(LogError, FallsBackToStandardErrorWithoutALogTakingErrors)
{
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "log refuses errors" : "no log");
        std::optional<LogCapture> refusing;
        if (installed)
            refusing.emplace(false);
        testing::internal::CaptureStderr();
        LogError("invalide parameter.");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("invalide parameter.\n"), std::string::npos) << err;
        if (refusing) {
            EXPECT_TRUE(refusing->Messages().empty());
        }
    }
}
