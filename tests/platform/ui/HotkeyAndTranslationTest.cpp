// Accelerator text, the hotkey control, and translation of window texts.
#include "platform/ui/SAccelerator.h"
#include "platform/ui/SHotKeyCtrl.h"
#include "platform/ui/SStatic.h"
#include "platform/ui/STranslator.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "Toolkit2TestPack.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

using namespace SOUI;

namespace {

TEST(AcceleratorText, KeyNamesAndModifiersInOrder)
{
    uitest::App();
    struct Case {
        UINT vk;
        UINT mods;
        const char* text;
    };
    // The modifier prefix has a fixed order, Ctrl, Shift, Alt, however the bits are combined: Alt,
    // Shift and Control with VK_F12 give "Ctrl+Shift+Alt+F12". Number pad keys carry a "Num"
    // prefix, which tells VK_ADD ("Num +") from VK_OEM_PLUS ("="). A key without a name gives an
    // empty text.
    const Case cases[] = {
        {VK_NUMPAD3, 0, "Num 3"},
        {VK_MULTIPLY, 0, "Num *"},
        {VK_ADD, MOD_ALT, "Alt+Num +"},
        {VK_DECIMAL, 0, "Num Del"},
        {VK_F12, MOD_ALT | MOD_SHIFT | MOD_CONTROL, "Ctrl+Shift+Alt+F12"},
        {VK_PRINT, 0, "Print"},
        {VK_PRIOR, MOD_CONTROL, "Ctrl+PageUp"},
        {VK_ESCAPE, 0, "ESC"},
        {'7', MOD_SHIFT, "Shift+7"},
        {'Q', 0, "Q"},
        {VK_OEM_1, 0, ";"},
        {VK_OEM_PLUS, 0, "="},
        {VK_OEM_COMMA, 0, ","},
        {VK_OEM_MINUS, 0, "-"},
        {VK_OEM_PERIOD, 0, "."},
        {VK_OEM_2, 0, "/"},
        {VK_OEM_3, 0, "`"},
        {VK_OEM_4, 0, "["},
        {VK_OEM_5, 0, "\\"},
        {VK_OEM_6, 0, "]"},
        {VK_OEM_7, MOD_CONTROL, "Ctrl+'"},
        {VK_F1 + 12, 0, ""}, // F13 has no name
        {VK_CAPITAL, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateAccelKey(c.vk, c.mods), c.text) << std::hex << c.vk;
}

TEST(AcceleratorText, PunctuationFollowsTheInstalledLayout)
{
    SApplication& app = uitest::App();
    // A layout where the US ";" key gives "ö" (not shown) and "-" gives "/".
    app.SetKeyCharLookup([](UINT vk) -> char32_t {
        // A character is returned here, yet the key name stays empty: "ö" is not accepted as a
        // name, unlike the "/" below.
        if (vk == VK_OEM_1)
            return U'ö';
        if (vk == VK_OEM_MINUS)
            return U'/';
        // Zero means that the layout has no character for the key. VK_OEM_7 then has no name at
        // all; it does not fall back to the built-in "'".
        return 0;
    });
    EXPECT_EQ(GetAccelKeyName(VK_OEM_1), "");
    EXPECT_EQ(GetAccelKeyName(VK_OEM_MINUS), "/");
    EXPECT_EQ(GetAccelKeyName(VK_OEM_7), "");
    // The lookup is application state and would change key names in later tests. Passing nullptr
    // brings the built-in names back, as the next check confirms.
    app.SetKeyCharLookup(nullptr);
    EXPECT_EQ(GetAccelKeyName(VK_OEM_1), ";");
}

TEST(HotKeyCtrl, CapturesAKeyWithModifiersAndShowsItsText)
{
    auto host = uitest::MakeHost(R"(<SOUI width="200" height="40"><root>
        <hotkey name="hk" pos="0,0" size="200,30"/></root></SOUI>)");
    ASSERT_TRUE(host);
    auto* hk = host->FindChildByName<SHotKeyCtrl>("hk");
    ASSERT_TRUE(hk);
    // Injected keys go to the focused control, so the hotkey control needs the focus first.
    hk->SetFocus();

    // A modifier pressed alone is not captured; the key stays 0 until a real key follows.
    host->InjectKeyDown(VK_CONTROL, MOD_CONTROL);
    EXPECT_EQ(hk->GetVKey(), 0u);
    host->InjectKeyDown(VK_F5, MOD_CONTROL | MOD_SHIFT);
    // 0x74 is VK_F5, and 6 is MOD_CONTROL (2) combined with MOD_SHIFT (4).
    EXPECT_EQ(hk->GetVKey(), 0x74u);
    EXPECT_EQ(hk->GetModifiers(), 6u);
    EXPECT_EQ(hk->GetHotKeyText(), "Ctrl+Shift+F5");

    // Backspace without modifiers clears the stored hotkey instead of being captured as one.
    host->InjectKeyDown(VK_BACK);
    EXPECT_EQ(hk->GetVKey(), 0u);
    EXPECT_EQ(hk->GetHotKeyText(), "");

    // 0x100 is not one of the Alt, Control and Shift bits and is dropped when stored, so only
    // MOD_ALT is read back.
    hk->SetHotKey('A', MOD_ALT | 0x100);
    UINT vk = 0, mods = 0;
    hk->GetHotKey(vk, mods);
    EXPECT_EQ(vk, UINT('A'));
    EXPECT_EQ(mods, MOD_ALT);
}

// The translator is loaded once for the suite, but the application uses the manager only between
// SetUp and TearDown, so windows built by other tests keep their source texts.
class Translation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SApplication& app = uitest::App();
        app.AddResourcePack(jt6pack_Toolkit2Test());
        pugi::xml_document doc;
        ASSERT_TRUE(app.LoadXmlDoc(doc, "translator:en"));
        auto translator = std::make_unique<STranslator>();
        ASSERT_TRUE(translator->Load(doc.child("language")));
        // The manager takes ownership, so the translator has to be loaded before the move, and
        // "en" can be selected only after it is installed.
        manager().InstallTranslator(std::move(translator));
        ASSERT_TRUE(manager().SetLanguage("en"));
    }
    void SetUp() override { uitest::App().SetTranslator(&manager()); }
    void TearDown() override { uitest::App().SetTranslator(nullptr); }
    static STranslatorMgr& manager()
    {
        // A function-local static outlives each test of the suite, so the pointer handed to
        // SetTranslator stays valid while it is set.
        static STranslatorMgr mgr;
        return mgr;
    }
};

TEST_F(Translation, ExactMatchesAreReplacedAndOtherTextsStay)
{
    EXPECT_EQ(manager().Current()->GetGuid(), "{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}");
    // The window's trCtx selects the context for its texts. "退出" has an entry under "other" but
    // stays unchanged in this "dlg_main" window, while "取消" simply finds no translation.
    auto host = uitest::MakeHost(R"(<SOUI width="200" height="100" trCtx="dlg_main"><root>
        <text name="ok" pos="0,0">确定</text>
        <text name="none" pos="0,40">取消</text>
        <text name="otherctx" pos="0,60">退出</text>
      </root></SOUI>)");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->FindChildByName("ok")->GetWindowText(), "OK");
    EXPECT_EQ(host->FindChildByName("none")->GetWindowText(), "取消");
    EXPECT_EQ(host->FindChildByName("otherctx")->GetWindowText(), "退出");
    std::string out;
    // The source must match exactly: one trailing blank is enough to miss the entry for "确定".
    EXPECT_FALSE(manager().Translate("dlg_main", "确定 ", out));
    EXPECT_TRUE(manager().Translate("other", "退出", out));
    EXPECT_EQ(out, "Leave");
}

TEST_F(Translation, NotALanguageElementIsRefused)
{
    pugi::xml_document doc;
    doc.load_string("<lang name='x'/>");
    STranslator t;
    // The root element here is "lang", not "language", and Load reports that by returning false.
    EXPECT_FALSE(t.Load(doc.first_child()));
}

} // namespace
