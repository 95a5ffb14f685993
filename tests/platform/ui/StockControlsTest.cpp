// Slider, radio box, combo box, tab control and scroll view, driven by
// synthetic input on offscreen host windows.
#include "platform/ui/SComboBox.h"
#include "platform/ui/SRadioBox.h"
#include "platform/ui/SScrollView.h"
#include "platform/ui/SSliderBar.h"
#include "platform/ui/STabCtrl.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Markup refers to skins by name, so they are added to the shared application's UI definition
// before the first host is built. No colours are passed, which makes all four states of each skin
// grey: these tests look at geometry and state, and the scroll view test adds a coloured skin of
// its own.
class StockControls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::AddSolidSkin("t_thumb", CSize(15, 14), 4);
        uitest::AddSolidSkin("t_rail", CSize(20, 14), 4);
        uitest::AddSolidSkin("t_drop", CSize(16, 20), 4);
    }

    // Wraps `root` in a SOUI element of w by h pixels. Injected points are in this window's client
    // coordinates, so they can be worked out from the pos and size values in each test's markup.
    std::unique_ptr<uitest::RecordingHost> Host(const std::string& root, int w = 300, int h = 200)
    {
        auto host = uitest::MakeHost("<SOUI width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h)
                                     + "\"><root>" + root + "</root></SOUI>");
        EXPECT_TRUE(host);
        return host;
    }
};

TEST_F(StockControls, SliderRailPressMapsThroughTheRailAndThumbPressStartsADragWithoutEvent)
{
    auto host = Host(R"(<sliderbar name="s" pos="0,0" size="165,14" min="0" max="100" value="0"
                         thumbSkin="t_thumb" bkgndSkin="t_rail"/>)");
    auto* slider = host->FindChildByName<SSliderBar>("s");
    ASSERT_TRUE(slider);
    std::vector<int> events;
    // The handler writes to a local vector by reference, so the vector has to outlive every input
    // sent to the host.
    slider->SubscribeEvent(EventSliderPos::EventID, [&](EventArgs& e) {
        events.push_back(static_cast<EventSliderPos&>(e).nPos);
        return true;
    });

    // The rail is inset by half a thumb at both ends, so that the thumb's centre can reach each
    // end: 15 / 2 = 7 on the left and 165 - 7 = 158 on the right, which leaves 151 pixels for 101
    // values.
    const CRect rail = slider->GetPartRect(SSliderBar::SC_RAIL);
    EXPECT_EQ(rail.left, 7);
    EXPECT_EQ(rail.right, 158);
    host->InjectLButtonDown(CPoint(rail.left + 75, 7));
    host->InjectLButtonUp(CPoint(rail.left + 75, 7));
    EXPECT_EQ(slider->GetValue(), 50); // 101 * 75 / 151
    EXPECT_EQ(events, std::vector<int>{50});

    // On the thumb: nothing moves until the mouse does; dragging far past
    // the end clamps to max and raises no more events once there.
    const CRect thumb = slider->GetPartRect(SSliderBar::SC_THUMB);
    // Taken from the thumb's current place, because the press above has moved it to value 50.
    const CPoint grab = thumb.CenterPoint();
    events.clear();
    host->InjectLButtonDown(grab);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(slider->IsDragging());
    // Both moves lie beyond the end of the rail. The first one changes the value from 50 to 100
    // and raises the event; the second finds it already at 100 and raises none.
    host->InjectMouseMove(CPoint(grab.x + 400, grab.y), MK_LBUTTON);
    host->InjectMouseMove(CPoint(grab.x + 500, grab.y), MK_LBUTTON);
    host->InjectLButtonUp(CPoint(grab.x + 500, grab.y));
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(events, std::vector<int>{100});
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(StockControls, SliderSetterClampsAndVerticalSliderGrowsFromTheBottom)
{
    auto host = Host(R"(<sliderbar name="v" pos="0,0" size="14,165" min="10" max="20" vertical="1"
                         thumbSkin="t_thumb" bkgndSkin="t_rail"/>)");
    auto* slider = host->FindChildByName<SSliderBar>("v");
    ASSERT_TRUE(slider);
    // The range is 10 to 20, so 99 and -5 end up at the nearest limit instead of being refused.
    slider->SetValue(99);
    EXPECT_EQ(slider->GetValue(), 20);
    slider->SetValue(-5);
    EXPECT_EQ(slider->GetValue(), 10);

    // The range holds 11 values, so each covers about 14 pixels of the rail and a click one pixel
    // inside either end still gives the end value. The minimum is at the bottom, although y grows
    // downwards.
    const CRect rail = slider->GetPartRect(SSliderBar::SC_RAIL);
    host->InjectClick(CPoint(7, rail.bottom - 1));
    EXPECT_EQ(slider->GetValue(), 10);
    host->InjectClick(CPoint(7, rail.top + 1));
    EXPECT_EQ(slider->GetValue(), 20);
    // At max the thumb and the filled part reach the top.
    EXPECT_EQ(slider->GetPartRect(SSliderBar::SC_THUMB).top, 0);
    EXPECT_EQ(slider->GetPartRect(SSliderBar::SC_SELECT).bottom, 165 - 7);
}

TEST_F(StockControls, RadioButtonsKeepOneCheckedPerGroup)
{
    auto host = Host(R"(<window pos="0,0,-0,-0">
        <radio name="a" pos="0,0" size="60,20" checked="1">A</radio>
        <radio name="b" pos="0,20" size="60,20">B</radio>
        <radio name="c" pos="0,40" size="60,20">C</radio>
        <radio name="x" pos="100,0" size="60,20" group="other" checked="1">X</radio>
      </window>)");
    auto* a = host->FindChildByName<SRadioBox>("a");
    auto* b = host->FindChildByName<SRadioBox>("b");
    auto* c = host->FindChildByName<SRadioBox>("c");
    auto* x = host->FindChildByName<SRadioBox>("x");
    ASSERT_TRUE(a && b && c && x);
    int changes = 0;
    // A control may report other state changes too, such as hover, so only events for which
    // CheckState holds for the check bit are counted. The single expected change is "a" losing its
    // check to "b".
    a->SubscribeEvent(EventSwndStateChanged::EventID, [&](EventArgs& e) {
        changes += static_cast<EventSwndStateChanged&>(e).CheckState(WndState_Check) ? 1 : 0;
        return false;
    });

    // y 30 lies in "b", which covers 20 to 40. "x" stays checked because it names another group,
    // while a, b and c name none and so share one.
    host->InjectClick(CPoint(10, 30));
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(c->IsChecked());
    EXPECT_TRUE(x->IsChecked());
    EXPECT_EQ(changes, 1);
    // Asked through "c", which is not checked itself: any member of the group can find the checked
    // one.
    EXPECT_EQ(c->GetCheckedInGroup(), b);

    // Clicking the checked one again keeps it checked; SetCheck obeys the group too.
    host->InjectClick(CPoint(10, 30));
    EXPECT_TRUE(b->IsChecked());
    c->SetCheck(true);
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(StockControls, ComboDropDownPicksAnItemAndEscapeOrAnOutsidePressCloseWithoutChange)
{
    auto host = Host(R"(<combobox name="cb" pos="10,10" size="120,24" curSel="0" dropHeight="200" btnSkin="t_drop">
        <liststyle itemHeight="20"/>
        <items><item text="one" data="11"/><item text="two" data="22"/><item text="three" data="33"/></items>
      </combobox>)");
    auto* combo = host->FindChildByName<SComboBox>("cb");
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetItemData(2), 33);
    std::vector<int> picks;
    combo->SubscribeEvent(EventCBSelChange::EventID, [&](EventArgs& e) {
        picks.push_back(static_cast<EventCBSelChange&>(e).nCurSel);
        return true;
    });

    // The combo covers x 10 to 130 and y 10 to 34, so this point is inside it.
    host->InjectClick(CPoint(50, 20));
    ASSERT_TRUE(combo->IsDropdown());
    SHostWnd* popup = uitest::App().HostFromHandle(combo->GetDropDownHwnd());
    ASSERT_TRUE(popup);
    // Three items of 20 pixels need 60, so dropHeight="200" acts as an upper limit here and not as
    // a fixed height.
    EXPECT_EQ(popup->GetWindowRect().Height(), 60);
    // Popup points are relative to the popup: y 50 falls in the third row, 40 to 60, which is
    // index 2.
    popup->InjectMouseMove(CPoint(10, 50));
    popup->InjectClick(CPoint(10, 50));
    // Pending events are run before the result of the pick is checked; the Escape and
    // outside-press cases below are checked straight away.
    uitest::App().ProcessPendingEvents();
    EXPECT_FALSE(combo->IsDropdown());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "three");
    EXPECT_EQ(picks, std::vector<int>{2});

    // Escape: the selection the list showed is dropped.
    combo->DropDown();
    // The popup is looked up again after each opening, because the pointer from the previous one
    // belongs to a list that has closed.
    popup = uitest::App().HostFromHandle(combo->GetDropDownHwnd());
    ASSERT_TRUE(popup);
    // Moves the selection inside the list from the third item to the second. Escape then has
    // something to discard, and the combo has to keep index 2.
    popup->InjectKeyDown(VK_UP);
    popup->InjectKeyDown(VK_ESCAPE);
    EXPECT_FALSE(combo->IsDropdown());
    EXPECT_EQ(combo->GetCurSel(), 2);

    // A press on another window closes it and goes no further.
    combo->DropDown();
    ASSERT_TRUE(combo->IsDropdown());
    host->InjectLButtonDown(CPoint(250, 150));
    EXPECT_FALSE(combo->IsDropdown());
    // Still just the first pick: neither way of closing the list raised a selection event.
    EXPECT_EQ(picks, std::vector<int>{2});
}

TEST_F(StockControls, TabClickSelectsItsPageAndHidesTheOthers)
{
    auto host = Host(R"(<tabctrl name="tab" pos="0,0,-0,-0" tabWidth="64" tabHeight="24" tabInterSize="1"
                         tabPos="0,0" curSel="0">
        <page title="Host"><text name="t0" pos="0,0">zero</text></page>
        <page title="MC"><text name="t1" pos="0,0">one</text></page>
        <page title="Humor"/>
      </tabctrl>)");
    auto* tab = host->FindChildByName<STabCtrl>("tab");
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->GetItemCount(), 3);
    EXPECT_EQ(tab->GetItem(2)->GetTitle(), "Humor");
    // The second tab starts after one tab width and one gap, 64 + 1 = 65, and ends at 65 + 64 =
    // 129. Pages begin below the titles, at y 24.
    EXPECT_EQ(tab->GetTitleRect(1), CRect(65, 0, 129, 24));
    EXPECT_EQ(tab->GetItem(0)->GetWindowRect().top, 24);
    std::vector<std::pair<int, int>> changes;
    tab->SubscribeEvent(EventTabSelChanged::EventID, [&](EventArgs& e) {
        auto& t = static_cast<EventTabSelChanged&>(e);
        changes.emplace_back(t.nOldSel, t.nNewSel);
        return true;
    });

    // x 90 is within the second title, 65 to 129.
    host->InjectClick(CPoint(90, 10));
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_FALSE(tab->GetItem(0)->IsVisible());
    EXPECT_TRUE(tab->GetItem(1)->IsVisible());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}}));
    // The gap between tabs and the page area are not tabs.
    host->InjectClick(CPoint(64, 10));
    host->InjectClick(CPoint(150, 100));
    EXPECT_EQ(tab->GetCurSel(), 1);
    // Valid indexes are 0 to 2; one past the end is refused and reported through the return value.
    EXPECT_FALSE(tab->SetCurSel(3));
}

TEST_F(StockControls, ScrollViewScrollsBySpeedAndClipsItsChildren)
{
    uitest::AddSolidSkin("t_block", CSize(10, 10), 1, {0xFFFF0000u});
    auto host = Host(R"(<scrollview name="sv" pos="0,0" size="100,100" viewSize="-1,-1" scrollSpeed="30">
        <window name="tall" pos="0,0" size="80,400" skin="t_block"/>
      </scrollview>)",
                     100, 200);
    auto* view = host->FindChildByName<SScrollView>("sv");
    auto* tall = host->FindChildByName("tall");
    ASSERT_TRUE(view && tall);
    // With viewSize="-1,-1" the view takes its height from the content, here the 400-pixel child.
    EXPECT_EQ(view->GetViewSize().cy, 400);
    EXPECT_TRUE(view->VerticalBar().IsScrollable());

    // A negative delta scrolls down. One notch moves by scrollSpeed, 30 pixels, and the child
    // moves up by the same amount; three more notches add 90 and give 120.
    host->InjectMouseWheel(CPoint(40, 50), -WHEEL_DELTA);
    EXPECT_EQ(view->GetScrollPos().y, 30);
    EXPECT_EQ(tall->GetWindowRect().top, -30);
    host->InjectMouseWheel(CPoint(40, 50), -3 * WHEEL_DELTA);
    EXPECT_EQ(view->GetScrollPos().y, 120);
    // Scrolling stops at the end of the view.
    view->SetScrollPos(CPoint(0, 1000));
    // The furthest position is the content height less the visible height: 400 - 100 = 300.
    EXPECT_EQ(view->GetScrollPos().y, 300);

    // The child is drawn inside the view and nowhere below it.
    SImage image = host->RenderToImage();
    EXPECT_EQ(Unpremultiply(image.PixelAt(40, 50)).r, 255);
    EXPECT_EQ(image.PixelAt(40, 150), 0u);
}

} // namespace
