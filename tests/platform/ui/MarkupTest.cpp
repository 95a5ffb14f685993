/*
 * Checks how markup turns into controls and skins: class names and the factory registry, per-class
 * defaults, name and string tables, typed searches, fragments built at run time, translation,
 * resource lookup, skin attributes, color and font notations. Each Markup test gets the
 * application object in SetUp, then usually creates a host from a layout address and inspects the
 * tree behind it without showing a window. What a test changes in the application stays there, so
 * tests that set a translator or register a skin take it back. The text extent cache is tested on
 * its own, with a counting function in place of real measuring.
 */
#include "UiTestApp.h"

#include "platform/ui/SCheckBox.h"
#include "platform/ui/SFont.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SImageButton.h"
#include "platform/ui/SSkinImgFrame.h"
#include "platform/ui/SSkinScrollbar.h"
#include "platform/ui/SStatic.h"

#include <gtest/gtest.h>

using namespace SOUI;

namespace {

// A control of the program's kind: derived from the image button, registered
// under its own markup name.
class TestButton : public SImageButton {
    SOUI_CLASS_NAME(TestButton, SImageButton, "testbtn");
};

// The markup name has a capital letter, so that looking it up as "newscrollbar" shows that case is
// ignored.
class TestSkin : public SSkinScrollbar {
    SOUI_CLASS_NAME(TestSkin, SSkinScrollbar, "newScrollbar");
};

class Markup : public ::testing::Test {
protected:
    // Runs before each test. The result of the registration is not checked, because it is false as
    // soon as an earlier test has put "testbtn" into the same registry.
    void SetUp() override
    {
        app = &jt6test::UiTestApp();
        app->RegisterWindowClass<TestButton>();
    }
    SApplication* app = nullptr;
};

TEST_F(Markup, ClassChainAnswersForTheClassAndEveryBase)
{
    TestButton b;
    // The chain runs testbtn, imgbtn, button, window, and a match at one link is enough. Names are
    // compared whole, so the shortened "testbt" below does not match.
    for (const char* name : {"testbtn", "imgbtn", "button", "window", "TESTBTN", "ImgBtn"})
        EXPECT_TRUE(b.IsClass(name)) << name;
    for (const char* name : {"check", "text", "testbt", ""})
        EXPECT_FALSE(b.IsClass(name)) << name;
    EXPECT_EQ(b.GetObjectClass(), "testbtn");
    EXPECT_EQ(b.GetObjectType(), SObjectType::Window);
}

TEST_F(Markup, RegistryMatchesWithoutCaseKeepsTheFirstEntryAndSeparatesWindowsFromSkins)
{
    SObjectFactoryMgr& f = app->Factories();
    // Registering again under a name that differs only in case changes nothing.
    EXPECT_FALSE(app->RegisterWindowClass<TestButton>());
    // Gives the direct base only, which lets a caller climb the chain one step at a time.
    EXPECT_EQ(f.BaseClassName("TestBtn", SObjectType::Window), "imgbtn");
    std::unique_ptr<SWindow> w = f.CreateWindow("TESTBTN");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsClass("testbtn"));

    // The stock "scrollbar" skin and the "scrollbar" window share a name as
    // different kinds; a skin class is not a window class.
    EXPECT_NE(f.Find("scrollbar", SObjectType::Skin), nullptr);
    EXPECT_NE(f.Find("scrollbar", SObjectType::Skin), f.Find("scrollbar", SObjectType::Window));
    EXPECT_EQ(f.CreateWindow("imglist"), nullptr);
    EXPECT_TRUE(app->RegisterSkinClass<TestSkin>());
    std::unique_ptr<SSkinObjBase> s = f.CreateSkin("newscrollbar");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsClass("scrollbar"));
    EXPECT_TRUE(s->IsClass("skinObjBase"));
    EXPECT_EQ(f.CreateWindow("newScrollbar"), nullptr);
    // Takes the skin class out again. Left in, it would make RegisterSkinClass above return false
    // when the test is repeated in the same process.
    EXPECT_TRUE(f.UnregisterFactory("newScrollbar", SObjectType::Skin));
}

TEST_F(Markup, ObjectDefaultsFollowTheBaseClassChainAndAreCompletedByAncestors)
{
    // The list starts with the entry of the class itself and goes on with attributes taken from
    // its bases. The order is part of the result, so the checks below go by index.
    AttrList own = app->UiDef().ObjectDefaults("testbtn", app->Factories());
    // Its own entry ("tip") completed with the image button's ("class").
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], (std::pair<std::string, std::string>("tip", "own")));
    EXPECT_EQ(own[1], (std::pair<std::string, std::string>("class", "cls_sized")));
    EXPECT_TRUE(app->UiDef().ObjectDefaults("check", app->Factories()).empty());

    SHostWnd host("layout:layout_style");
    ASSERT_NE(host.Create(), 0u);
    // The host is never shown, so the layout is run by hand before a rectangle is read.
    host.UpdateLayout();
    SWindow* d3 = host.FindChildByName("d3");
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->GetWindowRect(), CRect(0, 0, 30, 20));
    EXPECT_EQ(d3->GetToolTipText(), "own");
    // The style's inset came along with its size.
    EXPECT_EQ(host.FindChildByName("d1")->GetPadding(), CRect(1, 2, 3, 4));
}

TEST_F(Markup, NamesTablesAndCustomAttributes)
{
    SHostWnd host("LAYOUT:LAYOUT_STYLE");
    ASSERT_NE(host.Create(), 0u);
    EXPECT_EQ(host.GetTitle(), "");
    // A named control without an id takes the id of its name; an explicit id stays.
    EXPECT_EQ(host.FindChildByName("n1")->GetID(), 4242);
    EXPECT_EQ(host.FindChildByName("n2")->GetID(), 7);
    // A control whose name gives it no id, and which has none in the markup, reports 0.
    EXPECT_EQ(host.FindChildByName("d1")->GetID(), 0);
    EXPECT_EQ(host.FindChildByName("n2")->GetBkgndColor(), RGBA(255, 0, 0));
    // An attribute that the control does not know is kept as its raw string. The result is a
    // pointer, so that null can stand for an attribute that was not given.
    const std::string* custom = host.FindChildByName("n2")->GetUserAttribute("moodItemLayout");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(*custom, "0@5@2");
    SWindow* t1 = host.FindChildByName("t1");
    EXPECT_EQ(t1->GetWindowText(), "Test Title");
    EXPECT_EQ(t1->GetToolTipText(), "Test Title");

    SHostWnd titled("LAYOUT:LAYOUT_POS");
    ASSERT_NE(titled.Create(), 0u);
    EXPECT_EQ(titled.GetTitle(), "Test Title");
}

TEST_F(Markup, TypedSearchFindsOnlyTheExpectedClass)
{
    SHostWnd host("LAYOUT:LAYOUT_INPUT");
    ASSERT_NE(host.Create(), 0u);
    EXPECT_NE(host.FindChildByName<SCheckBox>("chk"), nullptr);
    EXPECT_NE(host.FindChildByID<SCheckBox>(5102), nullptr);
    EXPECT_NE(host.FindChildByName<SWindow>("chk"), nullptr);
    // Both name and class have to match: "chk" exists, but it is no SStatic, so the result is null
    // rather than a wrongly typed pointer. A search for a base class such as SWindow does find it.
    EXPECT_EQ(host.FindChildByName<SStatic>("chk"), nullptr);
    EXPECT_EQ(host.FindChildByName<SCheckBox>("missing"), nullptr);
    EXPECT_EQ(host.FindChildByID<SWindow>(9999), nullptr);
    // Depth 1 only looks at the direct children.
    EXPECT_EQ(host.GetRoot().FindChildByName("ok", 1), nullptr);
    // Depth 2 takes in the children of the direct children, which is where "ok" sits.
    EXPECT_NE(host.GetRoot().FindChildByName("ok", 2), nullptr);
}

TEST_F(Markup, ChildrenBuiltFromAFragmentAtRunTime)
{
    SHostWnd host("LAYOUT:LAYOUT_INPUT");
    ASSERT_NE(host.Create(), 0u);
    SWindow* panel = host.FindChildByName("panel");
    // The panel may have children already, so the count is compared with its earlier value. It
    // grows by one only, since the button and the label belong to the new inner window and not to
    // the panel.
    std::size_t before = panel->GetChildrenCount();
    EXPECT_TRUE(panel->CreateChildren(
        R"(<window pos=" 0,[0" layout="vbox" gravity="center"><testbtn id="3600" class="cls_other">caption</testbtn><text size="-2,-1">label</text></window>)"));
    ASSERT_EQ(panel->GetChildrenCount(), before + 1);
    auto* btn = host.FindChildByID<TestButton>(3600);
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->GetWindowText(), "caption");

    // An unknown element is reported and skipped, the rest is built.
    EXPECT_FALSE(panel->CreateChildren(R"(<nosuchcontrol/><window name="after"/>)"));
    EXPECT_NE(host.FindChildByName("after"), nullptr);
    EXPECT_FALSE(panel->CreateChildren("<window"));

    // The whole subtree goes, including the button two levels down, which the search by id no
    // longer finds. The pointer btn is not used from here on.
    panel->DestroyAllChildren();
    EXPECT_EQ(panel->GetChildrenCount(), 0u);
    EXPECT_EQ(host.FindChildByID<TestButton>(3600), nullptr);
}

TEST_F(Markup, TextsAndTipsAreTranslatedWhenBuilt)
{
    struct Table : ITextTranslator {
        // Returning false means that there is no entry; the control then shows the source text, as
        // "b" does below.
        bool Translate(std::string_view, std::string_view source, std::string& out) const override
        {
            if (source == "确定")
                out = "OK";
            else if (source == "Test Title")
                out = "Translated";
            else
                return false;
            return true;
        }
    } table;
    // Must be set before Create, because texts are translated while the controls are built and not
    // when they are read.
    app->SetTranslator(&table);
    SHostWnd host("LAYOUT:LAYOUT_STYLE");
    HWND h = host.Create();
    ASSERT_TRUE(host.GetRoot().CreateChildren(R"(<text name="a">确定</text><text name="b" tip="取消">取消</text>)"));
    // The table is local and the application lives longer, so the pointer is taken back here. The
    // controls keep the texts they were built with, which is why "OK" is still there afterwards.
    app->SetTranslator(nullptr);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(host.FindChildByName("a")->GetWindowText(), "OK");
    EXPECT_EQ(host.FindChildByName("b")->GetWindowText(), "取消") << "no entry: shown as stored";
    EXPECT_EQ(host.FindChildByName("b")->GetToolTipText(), "取消");
    // "@string/title" resolves first, then translates.
    EXPECT_EQ(host.FindChildByName("t1")->GetWindowText(), "Translated");
}

TEST_F(Markup, ResourceAddressesIgnoreCaseAndMissingOnesFailCleanly)
{
    pugi::xml_document doc;
    // Failure looks different by call: LoadXmlDoc returns false, LoadImage a null pointer, and
    // Create the handle 0.
    EXPECT_TRUE(app->LoadXmlDoc(doc, "layout:layout_pos"));
    EXPECT_TRUE(app->Resources().HasResource("img:png_frame"));
    EXPECT_FALSE(app->LoadXmlDoc(doc, "LAYOUT:NOT_THERE"));
    EXPECT_EQ(app->Resources().LoadImage("IMG:NOT_THERE"), nullptr);
    SHostWnd missing("LAYOUT:NOT_THERE");
    EXPECT_EQ(missing.Create(), 0u);
    // A resource that is not an image does not decode.
    EXPECT_EQ(app->Resources().LoadImage("LAYOUT:LAYOUT_POS"), nullptr);
}

TEST_F(Markup, SkinTableGivesEachKindItsAttributes)
{
    // GetSkin returns the base type. The cast gives null for a missing skin as well as for one of
    // another class, so a single check covers both.
    auto* frame = dynamic_cast<SSkinImgFrame*>(app->UiDef().GetSkin("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMargin(), CRect(3, 3, 3, 3));
    EXPECT_EQ(frame->GetSkinSize(), CSize(9, 9));
    auto* tiled = dynamic_cast<SSkinImgFrame*>(app->UiDef().GetSkin("FRAME_TILE"));
    ASSERT_NE(tiled, nullptr);
    EXPECT_TRUE(tiled->IsTile());
    SSkinObjBase* list = app->UiDef().GetSkin("btn3");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetStates(), 3);
    EXPECT_EQ(list->GetSkinSize(), CSize(10, 10));
    EXPECT_EQ(app->UiDef().GetSkin("btn3_half")->GetAlpha(), 128);
    EXPECT_EQ(app->UiDef().GetSkin("vlist")->GetSkinSize(), CSize(10, 10));

    SSkinImgFrame f;
    // The four numbers are left, top, right and bottom. Then margin-x replaces left and right, and
    // margin-y top and bottom, so 30, 7, 9, 17 ends as 10, 9, 10, 9. A list of three numbers is
    // refused.
    EXPECT_TRUE(f.SetAttribute("margin", "30, 7, 9, 17"));
    EXPECT_EQ(f.GetMargin(), CRect(30, 7, 9, 17));
    EXPECT_TRUE(f.SetAttribute("margin-x", "10"));
    EXPECT_TRUE(f.SetAttribute("margin-y", "9"));
    EXPECT_EQ(f.GetMargin(), CRect(10, 9, 10, 9));
    EXPECT_FALSE(f.SetAttribute("margin", "1,2,3"));
    EXPECT_FALSE(f.SetAttribute("src", "IMG:NOT_THERE"));
}

TEST_F(Markup, ValueNotations)
{
    // Eight digits carry the alpha last, and three digits are doubled, so "#fff" gives 255 for
    // each channel. Five digits, a channel above 255 and a color name are refused.
    struct ColorCase {
        const char* text;
        bool ok;
        SColor color;
    } colors[] = {
        {"#385e8b", true, RGBA(0x38, 0x5e, 0x8b)},
        {"#c0c0c0ff", true, RGBA(0xc0, 0xc0, 0xc0, 0xff)},
        {"#fff", true, RGBA(255, 255, 255)},
        {"rgb(255,0,0)", true, RGBA(255, 0, 0)},
        {"RGBA(1, 2, 3, 4)", true, RGBA(1, 2, 3, 4)},
        {"#12345", false, {}},
        {"rgb(256,0,0)", false, {}},
        {"blue", false, {}},
    };
    for (const ColorCase& c : colors) {
        SColor out;
        EXPECT_EQ(ParseColor(c.text, out), c.ok) << c.text;
        // Only accepted texts have a color to compare; the rows with false say nothing about what
        // is left in out.
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.text;
        }
    }

    SFontDesc font{"宋体", 12};
    // "adding" is relative to the current size: 12 + 2 = 14.
    ApplyFontModifiers(font, "adding:+2,bold:1");
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    // "size" is absolute and replaces the 14. The face may contain a space, blanks after commas
    // are skipped, and an unknown key is ignored without spoiling the others.
    ApplyFontModifiers(font, "size:20, face:Noto Sans, bold:0, nonsense:3");
    EXPECT_EQ(font, (SFontDesc{"Noto Sans", 20}));
}

// Each of text, font and wrapping width tells extents apart; widths of 0
// and below all mean no wrapping; a full cache starts over.
TEST(TextExtentCache, MeasuresEachTextFontAndWidthOnce)
{
    STextExtentCache cache;
    int measured = 0;
    // Stands in for real measuring and counts its calls. The extent shows its input: four letters
    // at the default size 12 give 48, and the second number is the wrapping width that was passed
    // in.
    const STextExtentCache::Measure measure = [&measured](std::string_view text, const SFontDesc& font, int width) {
        ++measured;
        return CSize(int(text.size()) * font.size, width);
    };
    SFontDesc bold;
    bold.bold = true;
    SFontDesc larger;
    larger.size = 20;
    EXPECT_EQ(cache.Get("Host", {}, -1, measure), (CSize{48, -1}));
    EXPECT_EQ(cache.Get("Host", {}, -1, measure), (CSize{48, -1}));
    EXPECT_EQ(cache.Get("Host", {}, 0, measure), (CSize{48, -1})) << "0 and -1 both mean unwrapped";
    EXPECT_EQ(measured, 1);
    // Four misses, each differing from the first entry in one part of the key: text, weight, size,
    // wrapping width. That makes 1 + 4 = 5 measurements.
    cache.Get("Hos", {}, -1, measure);
    cache.Get("Host", bold, -1, measure);
    cache.Get("Host", larger, -1, measure);
    cache.Get("Host", {}, 100, measure);
    EXPECT_EQ(measured, 5);
    // Served from the cache: 4 letters times size 20 is 80, and the counter stays at 5.
    EXPECT_EQ(cache.Get("Host", larger, -1, measure), (CSize{80, -1}));
    EXPECT_EQ(measured, 5);

    // Starts at the current size, so the numbers used as texts are all new and each adds one
    // entry, up to exactly the capacity.
    for (std::size_t i = cache.size(); i < STextExtentCache::kCapacity; ++i)
        cache.Get(std::to_string(i), {}, -1, measure);
    EXPECT_EQ(cache.size(), STextExtentCache::kCapacity);
    // One new key in a full cache drops all older entries and is then stored itself, which leaves
    // a size of 1.
    cache.Get("one more", {}, -1, measure);
    EXPECT_EQ(cache.size(), 1u);
}

} // namespace
