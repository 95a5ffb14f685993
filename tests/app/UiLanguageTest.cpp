// The UI language: which locale shows the Chinese source texts, and the
// English entries of texts the user meets outside the layouts' own.
#include "app/ToolkitSetup.h"
#include "board/BoardHotkeys.h"
#include "tests/app/ShellTestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first non-empty value decides, in the order language, lcAll, lcMessages, lang; null and ""
// both count as not set. So de_DE in lcMessages beats zh_CN in lang. Of the colon-separated
// language list only the first entry counts: "en:zh_CN" gives English even though lang is zh_CN.
// The values come in as arguments, so the process environment plays no part.
TEST(UiLanguage, ChineseOnlyWhenTheChosenLocaleStartsWithZh)
{
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        // Expected result; with nothing set at all it is false, so English is the fallback.
        bool chinese;
    } cases[] = {
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", true},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", true},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, "C.UTF-8", false},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", true},
        {nullptr, nullptr, "de_DE.UTF-8", "zh_CN.UTF-8", false},
        {nullptr, "zh_CN.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", true},
        {"zh_CN:en", nullptr, nullptr, "en_US.UTF-8", true},
        {"en:zh_CN", nullptr, nullptr, "zh_CN.UTF-8", false},
        {"", nullptr, nullptr, "zh_CN.UTF-8", true},
        {nullptr, "", "", "zh", true},
        {nullptr, nullptr, nullptr, "z", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiLocaleIsChinese(c.language, c.lcAll, c.lcMessages, c.lang), c.chinese)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(UiLanguage, EnglishHasTheTrayCancelAndConflictTexts)
{
    SOUI::SApplication& app = *TestShell().app;
    // Source text and its English entry. The last source comes from the board's own constant, so
    // rewording that tip without its translation entry fails here.
    const std::pair<std::string, std::string> texts[] = {
        {"取消", "Cancel"},
        {"显示窗口", "Show window"},
        {"退出", "Exit"},
        {std::string(BoardHotkeys::kCodeTakenTip), "This hotkey is taken by another sound; it was not set."},
    };
    for (const auto& [source, english] : texts)
        EXPECT_EQ(app.Translate("", source), english) << source;
}

} // namespace
