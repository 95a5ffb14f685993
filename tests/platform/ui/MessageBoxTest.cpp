// The message box drawn from a test template: pages of buttons by type,
// button ids and texts, the close button, translated texts.
#include "platform/core/WindowHandles.h"
#include "platform/ui/SMessageBox.h"
#include "platform/ui/STabCtrl.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "Toolkit2TestPack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SOUI;

namespace {

// Each test runs a real modal box and acts on it from a script inside its loop. The owner window
// exists mainly to give that script a handle to be posted to before the box has a window.
class MessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::App().AddResourcePack(jt6pack_Toolkit2Test()); }
    void SetUp() override
    {
        owner = uitest::MakeHost(R"(<SOUI width="300" height="200"><root/></SOUI>)");
        ASSERT_TRUE(owner);
    }

    int Run(SMessageBoxImpl& box, UINT type, std::function<void()> script)
    {
        // Posted before the box opens, since MessageBox does not return until it is closed. The
        // script must therefore close the box, by a click or a key.
        loop.Post(owner->GetHwnd(), std::move(script));
        return box.MessageBox(owner->GetHwnd(), "Something happened", "提示", type);
    }
    static SWindow* VisibleButton(SHostWnd& box, const char* name)
    {
        // The pages repeat the same button names, so a search through the whole box could return a
        // button of a hidden page. Only the selected page is searched, and null means that it has
        // no such button.
        auto* pages = box.FindChildByName<STabCtrl>("btnSwitch");
        STabPage* page = pages ? pages->GetItem(pages->GetCurSel()) : nullptr;
        return page ? page->FindChildByName(name) : nullptr;
    }

    std::unique_ptr<uitest::RecordingHost> owner;

    uitest::LoopScript loop;
};

TEST_F(MessageBoxTest, OkTypeShowsOneButtonAndReturnsOne)
{
    SMessageBoxImpl box("LAYOUT:XML_MSGBOX");
    const int result = Run(box, MB_OK, [&] {
        auto* pages = box.FindChildByName<STabCtrl>("btnSwitch");
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->GetCurSel(), 0);
        EXPECT_EQ(box.FindChildByName("msgtitle")->GetWindowText(), "提示");
        EXPECT_EQ(box.FindChildByName("msgtext")->GetWindowText(), "Something happened");
        // The type carries no icon flag, so the icon control is hidden. With MB_ICONQUESTION, in a
        // later test, it is shown.
        EXPECT_FALSE(box.FindChildByName("msgicon")->IsDisplay());
        SWindow* ok = VisibleButton(box, "button1st");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->GetWindowText(), "确定");
        EXPECT_FALSE(VisibleButton(box, "button2nd"));
        box.InjectClick(ok->GetWindowRect().CenterPoint());
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(MessageBoxTest, CloseButtonReturnsTwo)
{
    SMessageBoxImpl box("LAYOUT:XML_MSGBOX");
    const int result = Run(box, MB_OK, [&] {
        // The id of the pressed control becomes the result: 2 is IDCANCEL, even though an MB_OK
        // box offers no cancel button.
        SWindow* close = box.FindChildByID(2);
        ASSERT_TRUE(close);
        box.InjectClick(close->GetWindowRect().CenterPoint());
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MessageBoxTest, ReturnPressesTheFirstButtonAndEscapeReturnsTwo)
{
    // Return and Space press the first button of the page, so the result depends on the type.
    // Escape gives IDCANCEL for both types, also where no button has that id.
    const struct {
        UINT type;
        UINT key;
        int result;
    } cases[] = {
        {MB_OK, VK_RETURN, IDOK},        {MB_YESNO, VK_RETURN, IDYES}, {MB_OK, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_ESCAPE, IDCANCEL}, {MB_OK, VK_SPACE, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
        // A new box for each case, so that no selection or result carries over.
        SMessageBoxImpl box("LAYOUT:XML_MSGBOX");
        EXPECT_EQ(Run(box, c.type, [&] { box.InjectKeyDown(c.key); }), c.result);
    }
}

TEST_F(MessageBoxTest, ThreeButtonTypeUsesTheThirdPageAndReturnsThePressedId)
{
    SMessageBoxImpl box("LAYOUT:XML_MSGBOX");
    const int result = Run(box, MB_YESNOCANCEL | MB_ICONQUESTION, [&] {
        EXPECT_TRUE(box.FindChildByName("msgicon")->IsDisplay());
        SWindow* no = VisibleButton(box, "button2nd");
        ASSERT_TRUE(no && VisibleButton(box, "button3rd"));
        EXPECT_EQ(VisibleButton(box, "button1st")->GetWindowText(), "是");
        EXPECT_EQ(no->GetWindowText(), "否");
        box.InjectClick(no->GetWindowRect().CenterPoint());
    });
    EXPECT_EQ(result, IDNO);
}

TEST_F(MessageBoxTest, MissingTemplateFails)
{
    // The template is a setting of the whole application, so it is put back after the call. No
    // script is posted: with no template the box never opens, and -1 cannot be confused with a
    // button id.
    uitest::App().SetMessageBoxTemplate("LAYOUT:NO_TEMPLATE");
    EXPECT_EQ(SMessageBox(owner->GetHwnd(), "x", "y", MB_OK), -1);
    uitest::App().SetMessageBoxTemplate("LAYOUT:XML_MSGBOX");
}

} // namespace
