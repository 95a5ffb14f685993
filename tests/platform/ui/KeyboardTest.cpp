// Keyboard operation of host windows: the focus order of Tab and Shift+Tab
// with its mark, buttons pressed by Return and Space, arrows between the
// controls of a tab page, Ctrl+Tab between pages and the context-menu keys.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/STabCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Three controls can take the focus: a, b and c. The hidden button, the disabled one and the text
// are passed over, while b counts although it sits inside a nested window.
constexpr const char* kForm = R"(<SOUI width="300" height="200">
  <root>
    <button name="a" pos="10,10" size="60,30"/>
    <button name="hidden" pos="80,10" size="60,30" show="0"/>
    <window pos="10,50" size="200,40">
      <button name="b" pos="0,0" size="60,30"/>
      <button name="off" pos="70,0" size="60,30" enable="0"/>
    </window>
    <text name="label" pos="10,100">not a stop</text>
    <button name="c" pos="10,140" size="60,30"/>
  </root>
</SOUI>)";

// "-" stands for no focus at all, so the tests can compare that state like a name.
std::string FocusName(const SHostWnd& host) { return host.GetFocus() ? host.GetFocus()->GetName() : "-"; }

TEST(Keyboard, TabAndShiftTabWalkTheFocusableControlsInMarkupOrder)
{
    auto host = uitest::MakeHost(kForm);
    ASSERT_TRUE(host);
    std::vector<std::string> forward, back;
    // Four presses for three stops: the first takes the focus from nothing to a, the last wraps
    // from c round to a.
    for (int i = 0; i < 4; ++i) {
        host->InjectKeyDown(VK_TAB);
        forward.push_back(FocusName(*host));
    }
    // Starts from a, where the forward walk ended, so the first step back already wraps to c.
    for (int i = 0; i < 4; ++i) {
        host->InjectKeyDown(VK_TAB, MOD_SHIFT);
        back.push_back(FocusName(*host));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(back, (std::vector<std::string>{"c", "b", "a", "c"}));
}

TEST(Keyboard, FocusMarkShowsAfterTabButNotAfterAClick)
{
    auto host = uitest::MakeHost(kForm);
    ASSERT_TRUE(host);
    SWindow* a = host->FindChildByName("a");
    const CPoint inside = a->GetWindowRect().CenterPoint();
    // Renders the host afresh on each call and reads one pixel, one in from the left edge at half
    // the control's height.
    const auto markPixel = [&] {
        // The mark is a frame just inside the control's edge.
        SImage img = host->RenderToImage();
        return img.PixelAt(a->GetWindowRect().left + 1, inside.y);
    };
    // The reference colour, taken before anything has the focus.
    const std::uint32_t unfocused = markPixel();
    host->InjectClick(inside);
    // Without this check the comparison below would also pass if the click had given no focus.
    ASSERT_EQ(host->GetFocus(), a);
    EXPECT_FALSE(host->ShowsFocusCues());
    EXPECT_EQ(markPixel(), unfocused) << "a click leaves a focus frame on the control";
    // Forward to b and back again puts the focus on the same control, this time by keyboard, so
    // the same pixel can be compared.
    host->InjectKeyDown(VK_TAB);
    host->InjectKeyDown(VK_TAB, MOD_SHIFT);
    ASSERT_EQ(host->GetFocus(), a);
    EXPECT_TRUE(host->ShowsFocusCues());
    EXPECT_NE(markPixel(), unfocused) << "the keyboard focus has no visible mark";
}

TEST(Keyboard, ReturnAndSpacePressTheFocusedButtonAndMenuKeysAskForItsMenu)
{
    auto host = uitest::MakeHost(kForm);
    ASSERT_TRUE(host);
    SWindow* b = host->FindChildByName("b");
    int commands = 0;
    std::vector<CPoint> menus;
    // The comma expression counts the event and then returns true.
    b->SubscribeEvent(EventCmd::EventID, [&](EventArgs&) { return ++commands, true; });
    b->SubscribeEvent(EventCtxMenu::EventID, [&](EventArgs& e) {
        menus.push_back(static_cast<EventCtxMenu&>(e).pt);
        return true;
    });
    b->SetFocus();
    host->InjectKeyDown(VK_RETURN);
    host->InjectKeyDown(VK_SPACE);
    host->InjectKeyDown(VK_RETURN, MOD_ALT);
    EXPECT_EQ(commands, 2) << "Return and Space press; Alt+Return does not";
    host->InjectKeyDown(VK_APPS);
    host->InjectKeyDown(VK_F10, MOD_SHIFT);
    host->InjectKeyDown(VK_F10);
    ASSERT_EQ(menus.size(), 2u) << "Menu and Shift+F10 open the menu; F10 alone does not";
    // A menu asked for by key has no mouse position to open at, so the event gives the centre of
    // the focused control.
    EXPECT_EQ(menus[0], b->GetWindowRect().CenterPoint());
}

// Page One is a grid of two by two buttons, page Two has a single button and page Three has
// nothing that could take the focus.
constexpr const char* kTabs = R"(<SOUI width="300" height="200">
  <root>
    <tabctrl name="tabs" pos="0,0,-0,-0" tabHeight="20" tabWidth="50">
      <page title="One">
        <button name="p1_00" pos="0,0" size="40,20"/>
        <button name="p1_01" pos="50,0" size="40,20"/>
        <button name="p1_10" pos="0,30" size="40,20"/>
        <button name="p1_11" pos="50,30" size="40,20"/>
      </page>
      <page title="Two">
        <button name="p2_00" pos="0,0" size="40,20"/>
      </page>
      <page title="Three"/>
    </tabctrl>
  </root>
</SOUI>)";

TEST(Keyboard, ArrowsMoveBetweenTheControlsOfAPageAndCtrlTabSwitchesPages)
{
    auto host = uitest::MakeHost(kTabs);
    ASSERT_TRUE(host);
    auto* tabs = host->FindChildByName<STabCtrl>("tabs");
    host->InjectKeyDown(VK_TAB);
    ASSERT_EQ(FocusName(*host), "p1_00");
    // One step in each direction, clockwise round the grid, ending on the button it began with.
    const std::pair<UINT, const char*> moves[] = {
        {VK_RIGHT, "p1_01"}, {VK_DOWN, "p1_11"}, {VK_LEFT, "p1_10"}, {VK_UP, "p1_00"}};
    for (const auto& [key, expected] : moves) {
        host->InjectKeyDown(key);
        EXPECT_EQ(FocusName(*host), expected) << "key " << key;
    }
    EXPECT_EQ(tabs->GetCurSel(), 0) << "an arrow inside the page switched the page";

    // Switching pages hides the focused button, so the focus moves to the first control of the new
    // page.
    host->InjectKeyDown(VK_TAB, MOD_CONTROL);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(FocusName(*host), "p2_00") << "the focus stayed on a hidden page";
    host->InjectKeyDown(VK_TAB, MOD_CONTROL);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    // The page is empty, so the focus is cleared and does not stay on page Two's button.
    EXPECT_EQ(FocusName(*host), "-");
    // With nothing focused the window's tab control still takes Ctrl+Tab.
    host->InjectKeyDown(VK_TAB, MOD_CONTROL);
    // Forward from the last page wraps to the first; with Shift the next press wraps back from the
    // first to the last.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    host->InjectKeyDown(VK_TAB, MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(tabs->GetCurSel(), 2);
}

} // namespace
