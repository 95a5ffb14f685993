// Menu tracking on offscreen hosts driven by synthetic input from inside
// the menu's modal loop.
#include "platform/core/WindowHandles.h"
#include "platform/ui/SMenu.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "Toolkit2TestPack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SOUI;

namespace {

// The menu blocks its caller while it is open, so each test hands its input over as a script that
// runs inside the modal loop. The owner records the messages it gets, which shows whether a choice
// arrived as a command.
class Menu : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::App().AddResourcePack(jt6pack_Toolkit2Test());
        uitest::AddSolidSkin("t_arrow", CSize(16, 16), 2);
        uitest::AddSolidSkin("t_item", CSize(20, 26), 2, {0x00000000u, 0xFF3366CCu});
        uitest::AddSolidSkin("t_nc", CSize(16, 14), 1, {0xFFFFFFFFu});
    }
    // A failed ASSERT here makes gtest skip the test body, so the tests can use owner and menu
    // without checking them again.
    void SetUp() override
    {
        owner = uitest::MakeHost(R"(<SOUI width="300" height="200"><root/></SOUI>)");
        ASSERT_TRUE(owner);
        owner->ShowWindow(SW_SHOWNORMAL);
        ASSERT_TRUE(menu.LoadMenu("smenu:menu_test"));
    }

    // Tracks the menu; `script` runs inside the modal loop.
    UINT Track(std::function<void()> script, CPoint at = CPoint(20, 20))
    {
        // The script has to be queued first, because TrackPopupMenu returns only once the menu has
        // closed. For the same reason each script must end with a choice or a dismissal. The
        // result is the chosen id, or 0 for none.
        loop.Post(owner->GetHwnd(), std::move(script));
        return menu.TrackPopupMenu(0, at.x, at.y, owner->GetHwnd());
    }
    // Level 0 is the top menu and level 1 its open sub-menu. The result is null while that level
    // is not open.
    SHostWnd* Level(std::size_t level) { return uitest::App().HostFromHandle(menu.GetMenuWindow(level)); }
    // The centre of item `index` of a menu level, in its client coordinates.
    CPoint ItemPoint(int index)
    {
        const auto& style = menu.GetStyle();
        // With an item height of 26, item 1 lies at margin.top + 26 + 13. Every row before it is
        // taken to be a full item, so the point is wrong below a separator.
        return CPoint(40, style.margin.top + index * style.itemHeight + style.itemHeight / 2);
    }
    int Commands(UINT id) const
    {
        int n = 0;
        for (auto& [m, w] : owner->messages)
            n += (m == WM_COMMAND && LOWORD(w) == id) ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the loop script and the menu go before the owner
    // window.
    std::unique_ptr<uitest::RecordingHost> owner;
    SMenu menu;

    uitest::LoopScript loop;
};

TEST_F(Menu, LoadsItemsSubMenusAndDpSizes)
{
    ASSERT_EQ(menu.Items().size(), 3u);
    EXPECT_EQ(menu.Items()[0].id, 5243);
    EXPECT_EQ(menu.Items()[0].text, "载入设备");
    ASSERT_EQ(menu.Items()[0].children.size(), 3u);
    EXPECT_EQ(menu.Items()[0].children[2].id, 102);
    // These sizes also feed ItemPoint, which takes its row height from the style.
    EXPECT_EQ(menu.GetStyle().itemHeight, 26);
    EXPECT_EQ(menu.GetStyle().maxWidth, 180);
    EXPECT_EQ(menu.GetStyle().iconPos, CPoint(4, 4));
    EXPECT_EQ(menu.Items()[1].colorTextHover, RGBA(255, 255, 255));
}

TEST_F(Menu, KeyboardChoiceArrivesAsCommandBeforeTheCallReturns)
{
    const UINT id = Track([&] {
        SHostWnd* top = Level(0);
        ASSERT_TRUE(top);
        // Nothing is selected when the menu opens: the first Down selects item 0, the second item
        // 1.
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_RETURN);
    });
    EXPECT_EQ(id, 5222u);
    EXPECT_EQ(Commands(5222), 1);
    EXPECT_EQ(menu.GetMenuWindow(0), 0u);
}

TEST_F(Menu, EscapeOrAPressOutsideDismissesWithZero)
{
    EXPECT_EQ(Track([&] { Level(0)->InjectKeyDown(VK_ESCAPE); }), 0u);
    EXPECT_EQ(Track([&] { owner->InjectLButtonDown(CPoint(250, 150)); }), 0u);
    // The owner has recorded both runs by now, so this covers Escape as well as the press outside.
    for (auto& [m, w] : owner->messages) {
        EXPECT_NE(m, WM_COMMAND);
        EXPECT_NE(m, WM_LBUTTONDOWN); // the dismissing press goes no further
    }
}

TEST_F(Menu, HoverOpensASubMenuWhoseItemCanBeClicked)
{
    const UINT id = Track([&] {
        // The sub-menu is open as soon as the move returns; the script need not wait for a timer.
        Level(0)->InjectMouseMove(ItemPoint(0));
        SHostWnd* sub = Level(1);
        ASSERT_TRUE(sub);
        // The sub-menu opens beside its item.
        EXPECT_EQ(sub->GetWindowRect().left, Level(0)->GetWindowRect().right);
        sub->InjectMouseMove(ItemPoint(1));
        sub->InjectClick(ItemPoint(1));
    });
    EXPECT_EQ(id, 101u);
    EXPECT_EQ(Commands(101), 1);
}

TEST_F(Menu, RightOpensTheSubMenuLeftClosesItAndEnterChooses)
{
    const UINT id = Track([&] {
        SHostWnd* top = Level(0);
        top->InjectKeyDown(VK_DOWN);
        // Keys keep going to the top window, and the menu applies them to the open sub-menu.
        // Opening with Right selects the first sub-item at once, so the two Downs further below
        // reach index 2, which is id 102.
        top->InjectKeyDown(VK_RIGHT);
        ASSERT_TRUE(Level(1));
        top->InjectKeyDown(VK_LEFT);
        EXPECT_FALSE(Level(1));
        top->InjectKeyDown(VK_RIGHT);
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_RETURN);
    });
    EXPECT_EQ(id, 102u);
}

TEST_F(Menu, StaysInsideTheWorkArea)
{
    const CRect work = owner->GetWorkArea();
    // Opened five pixels from the lower right corner, the menu only fits if it is moved back. Its
    // rectangle has to be read in the script, while the window exists.
    Track(
        [&] {
            const CRect rc = Level(0)->GetWindowRect();
            EXPECT_LE(rc.right, work.right);
            EXPECT_LE(rc.bottom, work.bottom);
            EXPECT_GE(rc.left, work.left);
            Level(0)->InjectKeyDown(VK_ESCAPE);
        },
        CPoint(work.right - 5, work.bottom - 5));
}

TEST_F(Menu, CheckedItemsAndSubMenusBuiltAtRunTime)
{
    // An unknown id is reported with false. Known ids are found at any depth shown here: 101 sits
    // in a sub-menu.
    EXPECT_FALSE(menu.SetChecked(4711, true));
    EXPECT_FALSE(menu.SetSubItems(4711, {}));
    ASSERT_TRUE(menu.SetChecked(101, true));
    EXPECT_TRUE(menu.FindItem(101)->checked);
    EXPECT_FALSE(menu.FindItem(100)->checked);

    // "退出" becomes a sub-menu: a plain item, a separator, a checked item.
    std::vector<SMenu::Item> built(3);
    built[0].id = 200;
    built[0].text = "Left";
    built[1].separator = true;
    built[2].id = 201;
    built[2].text = "Right";
    built[2].checked = true;
    ASSERT_TRUE(menu.SetSubItems(10, built));
    ASSERT_EQ(menu.FindItem(10)->children.size(), 3u);

    const UINT id = Track([&] {
        Level(0)->InjectMouseMove(ItemPoint(2));
        SHostWnd* sub = Level(1);
        ASSERT_TRUE(sub);
        // The tick is drawn in the icon bar of the checked item only.
        const SImage image = sub->RenderToImage();
        const auto& style = menu.GetStyle();
        // Counts pixels with a low byte under 0x80 in the icon bar, over one item height from the
        // given top.
        auto inked = [&](int top) {
            int dark = 0;
            for (int y = top; y < top + style.itemHeight; ++y)
                for (int x = style.margin.left; x < style.margin.left + style.iconBarWidth; ++x)
                    dark += (image.PixelAt(x, y) & 0xFFu) < 0x80u ? 1 : 0;
            return dark;
        };
        EXPECT_EQ(inked(style.margin.top), 0);
        // The checked item follows one item and one separator, which has a height of its own, so
        // its top is added up here instead of using ItemPoint.
        EXPECT_GT(inked(style.margin.top + style.itemHeight + style.separatorHeight), 10);
        // Opened by the mouse, the sub-menu has no selection yet: the first Down takes "Left", the
        // second passes the separator and takes "Right".
        sub->InjectKeyDown(VK_DOWN);
        sub->InjectKeyDown(VK_DOWN);
        sub->InjectKeyDown(VK_RETURN);
    });
    EXPECT_EQ(id, 201u) << "the keys skip the separator";

    // Without its sub-menu the item is chosen itself again.
    ASSERT_TRUE(menu.SetSubItems(10, {}));
    EXPECT_EQ(Track([&] { Level(0)->InjectClick(ItemPoint(2)); }), 10u);
}

TEST(MenuErrors, MissingOrWrongRootFailsToLoad)
{
    uitest::App();
    SMenu menu;
    EXPECT_FALSE(menu.LoadMenu("smenu:no_such_menu"));
    // With nothing loaded the call returns 0 at once; no script is there to close a menu.
    EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, 0), 0u);
}

} // namespace
