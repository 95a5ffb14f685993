// What the controls tell screen readers: roles, names, values, items and
// default actions (the backend maps them onto the accessibility bus).

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/SSliderBar.h"
#include "platform/ui/STabCtrl.h"

#include <gtest/gtest.h>

#include <string>

using namespace SOUI;

namespace {

constexpr const char* kControls = R"(<SOUI width="400" height="300">
  <root>
    <button name="ok" pos="0,0" size="60,20" tip="Confirms">OK</button>
    <imgbtn name="stop" pos="70,0" size="20,20" tip="Stop"/>
    <check name="hotkeys" pos="100,0" size="60,20">Hotkey</check>
    <radio name="one" pos="170,0" size="60,20">One</radio>
    <sliderbar name="volume" pos="0,30" size="150,14" min="0" max="100" value="76"/>
    <progress name="progress" pos="0,50" size="150,4" min="0" max="100" value="30"/>
    <text name="label" pos="0,60">A label</text>
    <button name="off" pos="0,80" size="60,20" enable="0">Off</button>
    <tabctrl name="tabs" pos="0,100,-0,-0" tabHeight="20" tabWidth="50">
      <page title="Host"/>
      <page title="MC"/>
    </tabctrl>
  </root>
</SOUI>)";

TEST(Accessible, RolesAndNamesFromTextElseTip)
{
    auto host = uitest::MakeHost(kControls);
    ASSERT_TRUE(host);
    const struct {
        const char* name;
        AccessibleRole role;
        const char* accessibleName;
    } cases[] = {
        {"ok", AccessibleRole::PushButton, "OK"},        {"stop", AccessibleRole::PushButton, "Stop"},
        {"hotkeys", AccessibleRole::CheckBox, "Hotkey"}, {"one", AccessibleRole::RadioButton, "One"},
        {"volume", AccessibleRole::Slider, "Slider"},    {"progress", AccessibleRole::ProgressBar, "Progress"},
        {"label", AccessibleRole::None, "A label"},      {"tabs", AccessibleRole::PageTabList, ""},
    };
    for (const auto& c : cases) {
        SWindow* w = host->FindChildByName(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->GetAccessibleRole(), c.role) << c.name;
        EXPECT_EQ(w->GetAccessibleName(), c.accessibleName) << c.name;
    }
    AccessibleValue v;
    ASSERT_TRUE(host->FindChildByName("volume")->GetAccessibleValue(v));
    EXPECT_EQ(v.min, 0);
    EXPECT_EQ(v.max, 100);
    EXPECT_EQ(v.current, 76);
    EXPECT_FALSE(host->FindChildByName("ok")->GetAccessibleValue(v));
}

TEST(Accessible, DefaultActionsPressToggleAndRespectDisabled)
{
    auto host = uitest::MakeHost(kControls);
    ASSERT_TRUE(host);
    int commands = 0;
    host->FindChildByName("ok")->SubscribeEvent(EventCmd::EventID, [&](EventArgs&) { return ++commands, true; });
    EXPECT_TRUE(host->FindChildByName("ok")->DoAccessibleAction());
    EXPECT_EQ(commands, 1);
    SWindow* check = host->FindChildByName("hotkeys");
    EXPECT_TRUE(check->DoAccessibleAction());
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(host->FindChildByName("one")->DoAccessibleAction());
    EXPECT_TRUE(host->FindChildByName("one")->IsChecked());
    EXPECT_FALSE(host->FindChildByName("off")->DoAccessibleAction());
}

TEST(Accessible, SliderValueSetAsTheUserWouldAndTabsAsItems)
{
    auto host = uitest::MakeHost(kControls);
    ASSERT_TRUE(host);
    auto* slider = host->FindChildByName<SSliderBar>("volume");
    std::vector<int> positions;
    slider->SubscribeEvent(EventSliderPos::EventID, [&](EventArgs& e) {
        positions.push_back(static_cast<EventSliderPos&>(e).nPos);
        return true;
    });
    EXPECT_TRUE(slider->SetAccessibleValue(40));
    EXPECT_TRUE(slider->SetAccessibleValue(250));
    EXPECT_EQ(positions, (std::vector<int>{40, 100})) << "not raised, or not clamped to the range";

    SWindow* tabs = host->FindChildByName("tabs");
    ASSERT_EQ(tabs->GetAccessibleItemCount(), 2);
    EXPECT_EQ(tabs->GetAccessibleItemName(1), "MC");
    EXPECT_TRUE(tabs->IsAccessibleItemSelected(0));
    EXPECT_FALSE(tabs->GetAccessibleItemRect(1).IsRectEmpty());
    EXPECT_TRUE(tabs->DoAccessibleItemAction(1));
    EXPECT_EQ(static_cast<STabCtrl*>(tabs)->GetCurSel(), 1);
}

} // namespace
