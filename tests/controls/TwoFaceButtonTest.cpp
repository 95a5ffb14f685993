// The two-face check and radio buttons: attributes in any order, faces that
// follow the check state, the input rules of each, and their painting.

#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"
#include "controls/QvCheckButton.h"
#include "controls/QvRadioButton.h"
#include "platform/ui/SToolTip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SOUI;

// Hosts the markup, finds the control named "b" in it and counts the commands that control raises.
// The event handler captures this, so a Button must stay where it was constructed and not be
// moved.
template <class T>
struct Button {
    explicit Button(const std::string& markup)
        : host(jt6test::MakeHost(markup, 200, 100)), button(host->FindChildByName<T>("b"))
    {
        EXPECT_NE(button, nullptr) << markup;
        // EXPECT_NE records a failure but lets the constructor go on, so a missing control needs
        // this check before it is used.
        if (button)
            button->SubscribeEvent(EventCmd::EventID, [this](EventArgs&) {
                ++clicks;
                return true;
            });
    }
    // Declared before button because the lookup in the initializer list needs a finished host. The
    // host owns the control; button only points to it.
    std::unique_ptr<SHostWnd> host;
    T* button;
    int clicks = 0;
};

// The control covers x from 10 to 90 and y from 10 to 30. A click at (20, 20) therefore hits it,
// while (150, 80) lies outside it but still within the 200 by 100 host.
std::string Check(const std::string& attrs)
{
    return "<qvcheckbtn name=\"b\" pos=\"10,10\" size=\"80,20\" " + attrs + "/>";
}

TEST(QvCheckButton, AutoCheckWithMultitextTogglesTheCaption)
{
    Button<QvCheckButton> b(Check(R"(autoCheck="1" multitext="1" text1="Off" text2="On")"));
    EXPECT_EQ(b.button->GetWindowText(), "Off");
    b.host->InjectClick({20, 20});
    EXPECT_TRUE(b.button->IsChecked());
    EXPECT_EQ(b.button->GetWindowText(), "On");
    b.host->InjectClick({20, 20});
    EXPECT_FALSE(b.button->IsChecked());
    EXPECT_EQ(b.button->GetWindowText(), "Off");
    // Each of the two clicks raises the command as well as switching the state.
    EXPECT_EQ(b.clicks, 2);
}

TEST(QvCheckButton, AttributeOrderDoesNotMatter)
{
    // The lists put each flag before its two texts, after them, and between them, so a control
    // that chose its face only while reading one particular attribute would fail one of them.
    const char* orders[] = {
        R"(multitext="1" text1="Off" text2="On" multitip="1" tip1="t-off" tip2="t-on")",
        R"(text2="On" text1="Off" multitext="1" tip2="t-on" tip1="t-off" multitip="1")",
        R"(text1="Off" multitext="1" text2="On" tip1="t-off" multitip="1" tip2="t-on")",
    };
    for (const char* attrs : orders) {
        Button<QvCheckButton> b(Check(attrs));
        EXPECT_EQ(b.button->GetWindowText(), "Off") << attrs;
        EXPECT_EQ(b.button->GetToolTipText(), "t-off") << attrs;
        // Here checked comes last, so the state changes after both faces are known and the caption
        // and tip must be chosen again.
        Button<QvCheckButton> c(Check(std::string(attrs) + R"( checked="1")"));
        EXPECT_EQ(c.button->GetWindowText(), "On") << attrs;
        EXPECT_EQ(c.button->GetToolTipText(), "t-on") << attrs;
    }
}

TEST(QvCheckButton, ShownTipIsTheFaceOfTheCurrentState)
{
    // This setting belongs to the application, not to the host, so the test resets it at the end
    // to keep it from reaching other tests.
    jt6test::ControlsApp().SetToolTipLayout("LAYOUT:XML_TOOLTIP");
    Button<QvCheckButton> b(Check(R"(autoCheck="1" multitip="1" tip1="Hotkeys off" tip2="Hotkeys on")"));
    b.host->ShowWindow(SW_SHOWNOACTIVATE);
    // Sends the tooltip timer message by hand instead of waiting for it. Returns an empty string
    // when no tip is visible, which matches neither face.
    auto hoverAndWait = [&b] {
        b.host->InjectMouseMove({20, 20});
        b.host->SendMessage(WM_TIMER, SHostWnd::kToolTipTimer);
        SToolTip* tip = b.host->GetToolTip();
        return tip && tip->IsVisible() ? tip->GetText() : std::string();
    };
    EXPECT_EQ(hoverAndWait(), "Hotkeys off");
    b.host->InjectClick({20, 20});
    EXPECT_FALSE(b.host->GetToolTip()->IsVisible()) << "the press leaves the tip up";
    // The pointer leaves first so that the next move counts as a new hover and can bring up a tip
    // again.
    b.host->InjectMouseLeave();
    EXPECT_EQ(hoverAndWait(), "Hotkeys on");
    // Switched while its tip is up (a hotkey, the keyboard): the tip follows.
    b.button->SetCheck(false);
    EXPECT_EQ(b.host->GetToolTip()->GetText(), "Hotkeys off");
    // The tip's text and the title of its window are kept separately, so both are checked after
    // the switch.
    EXPECT_EQ(b.host->GetToolTip()->GetWindow()->GetTitle(), "Hotkeys off");
    jt6test::ControlsApp().SetToolTipLayout("");
}

TEST(QvCheckButton, OnlyZeroSwitchesAFlagOff)
{
    // The value is compared with "0" rather than read as a word or number, so "false", "no" and
    // even an empty value switch the flag on. With the flag off the tip stays empty although tip1
    // is set.
    struct {
        const char* value;
        bool on;
    } const cases[] = {{"0", false}, {"1", true}, {"false", true}, {"", true}, {"no", true}};
    for (const auto& c : cases) {
        Button<QvCheckButton> b(Check(std::string("multitip=\"") + c.value + R"(" tip1="a" tip2="b")"));
        EXPECT_EQ(b.button->Faces().MultiTip(), c.on) << '"' << c.value << '"';
        EXPECT_EQ(b.button->GetToolTipText(), c.on ? "a" : "") << '"' << c.value << '"';
    }
}

TEST(QvCheckButton, ColoursFollowTheStateAndAutoCheckTakesHex)
{
    Button<QvCheckButton> b(Check(R"(autoCheck="0x1" multicolor="1" colortext1="#ff0000" colortext2="#00ff00")"));
    // "0x1" has to be read as hexadecimal 1; a decimal reader stopping at the x would give 0.
    EXPECT_EQ(b.button->Faces().AutoCheck(), 1);
    EXPECT_EQ(b.button->GetTextColor(), RGBA(255, 0, 0));
    b.button->SetCheck(true);
    EXPECT_EQ(b.button->GetTextColor(), RGBA(0, 255, 0));
    // Text that is no number is refused, and SetAttribute reports that with false.
    EXPECT_FALSE(b.button->SetAttribute("autoCheck", "two"));
}

// Both buttons get the same gesture: press inside, drag out with the button held, release outside.
// The check button needs the release to land on it, while the radio ends up checked wherever the
// release happens.
TEST(QvCheckButton, ReleaseOutsideLeavesTheStateAndRadioChecksAnyway)
{
    Button<QvCheckButton> check(Check(R"(autoCheck="1")"));
    check.host->InjectLButtonDown({20, 20});
    check.host->InjectMouseMove({150, 80}, MK_LBUTTON);
    check.host->InjectLButtonUp({150, 80});
    EXPECT_FALSE(check.button->IsChecked());
    EXPECT_EQ(check.clicks, 0);

    Button<QvRadioButton> radio(R"(<qvradiobtn name="b" pos="10,10" size="80,20" autoCheck="1"/>)");
    radio.host->InjectLButtonDown({20, 20});
    radio.host->InjectMouseMove({150, 80}, MK_LBUTTON);
    radio.host->InjectLButtonUp({150, 80});
    EXPECT_TRUE(radio.button->IsChecked());
}

TEST(QvCheckButton, WithoutAutoCheckAClickOrSpaceOnlyRaisesTheCommand)
{
    Button<QvCheckButton> b(Check(""));
    b.host->InjectClick({20, 20});
    EXPECT_FALSE(b.button->IsChecked());
    EXPECT_EQ(b.clicks, 1);
    // The key goes straight to the control, without needing the focus. The count rises from 1 to
    // 2, so Space raises the command just as a click does.
    b.button->SSendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_FALSE(b.button->IsChecked());
    EXPECT_EQ(b.clicks, 2);
    // Starts false so that it turns true only if the control claims the key.
    bool handled = false;
    b.button->SSendMessage(WM_KEYDOWN, VK_TAB, 0, &handled);
    EXPECT_FALSE(handled) << "Tab must reach the window to move the focus on";
    EXPECT_EQ(b.clicks, 2);

    Button<QvCheckButton> a(Check(R"(autoCheck="1")"));
    a.button->SSendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(a.button->IsChecked());
    EXPECT_EQ(a.clicks, 1);
}

TEST(QvRadioButton, FocusChecksAnAutoCheckRadioAndKeepsTheGroupSingle)
{
    // Radio a starts checked, so checking b by focus must also clear a. Radio c has no autoCheck
    // and serves as the counterexample.
    Button<QvRadioButton> b(R"(<qvradiobtn name="a" pos="0,0" size="50,20" autoCheck="1" checked="1"/>
                               <qvradiobtn name="b" pos="60,0" size="50,20" autoCheck="1" multitext="1" text1="no" text2="yes"/>
                               <qvradiobtn name="c" pos="120,0" size="50,20"/>)");
    auto* a = b.host->FindChildByName<QvRadioButton>("a");
    auto* c = b.host->FindChildByName<QvRadioButton>("c");
    EXPECT_TRUE(b.button->IsFocusable());
    EXPECT_EQ(b.button->GetWindowText(), "no");
    b.button->SetFocus();
    EXPECT_TRUE(b.button->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    // The caption follows a check made by focus too, not only one made by a click.
    EXPECT_EQ(b.button->GetWindowText(), "yes");
    c->SetFocus();
    EXPECT_FALSE(c->IsChecked()) << "without autoCheck the focus checks nothing";
}

TEST(TwoFaceButtons, PaintTheEightStateSkinOverTheWholeControlWithCentredText)
{
    SApplication& app = jt6test::ControlsApp();
    // Eight images of 10 by 10 side by side, so the left edge of the source rectangle divided by
    // 10 gives the image index: 40 means image 4.
    auto skin = jt6test::MakeStripSkin(8, 10, 10);
    ASSERT_TRUE(skin->SetAttribute("name", "t_two_face"));
    // Taken before the skin is moved into the UI definitions, since the local variable must not be
    // relied on afterwards. The recorded draws are later matched by this image.
    const SImage* image = skin->GetImage().get();
    app.UiDef().AddSkin(std::move(skin));
    // Disabled wins over pressed and pressed over hover, which gives 0 to 3; a checked state adds
    // 4. Checked with hover is 1 + 4 = 5, and disabled while pressed is 3.
    struct {
        DWORD state;
        int index;
    } const cases[] = {
        {WndState_Normal, 0},
        {WndState_Hover, 1},
        {WndState_Hover | WndState_PushDown, 2},
        {WndState_Disable | WndState_PushDown, 3},
        {WndState_Check, 4},
        {WndState_Check | WndState_Hover, 5},
        {WndState_Check | WndState_PushDown, 6},
        {WndState_Check | WndState_Disable, 7},
    };
    for (const char* kind : {"qvcheckbtn", "qvradiobtn"}) {
        auto host = jt6test::MakeHost(
            std::string("<") + kind + R"( name="b" pos="0,0" skin="t_two_face">Go</)" + kind + ">", 100, 50);
        SWindow* w = host->FindChildByName("b");
        ASSERT_NE(w, nullptr);
        // The markup sets no size, so the control takes the 10 by 10 of one image in the strip.
        EXPECT_EQ(w->GetWindowRect().Size(), CSize(10, 10)) << "the skin's size";
        EXPECT_EQ(w->GetTextMode() & DT_CENTER, unsigned(DT_CENTER));
        for (const auto& c : cases) {
            // The second argument removes those of the four flags that the case does not name.
            // Without it, a flag from the previous case would linger, and hover after pressed, for
            // example, would still select the pressed image.
            w->ModifyState(c.state, ~c.state & (WndState_Hover | WndState_PushDown | WndState_Check | WndState_Disable),
                           false);
            // A fresh target for each case keeps earlier draws out of the count of exactly one.
            jt6test::RecordingRenderTarget rt;
            w->Draw(rt);
            auto draws = rt.DrawsOf(*image);
            ASSERT_EQ(draws.size(), 1u) << kind;
            EXPECT_EQ(draws[0].src.left / 10, c.index) << kind << " state " << c.state;
            EXPECT_EQ(draws[0].dst, w->GetClientRect());
            // The caption has to be drawn into the same full client rectangle as the skin; a text
            // call with any other rectangle does not count.
            bool text = false;
            for (const auto& call : rt.calls)
                if (call.kind == jt6test::DrawCall::Text && call.text == "Go" && call.dst == w->GetClientRect())
                    text = true;
            EXPECT_TRUE(text) << kind;
        }
    }
}

TEST(TwoFaceButtons, FocusImageOnlyOnceFocusSkinNamesOne)
{
    SApplication& app = jt6test::ControlsApp();
    auto focus = jt6test::MakeStripSkin(1, 10, 10);
    ASSERT_TRUE(focus->SetAttribute("name", "t_focus"));
    const SImage* image = focus->GetImage().get();
    app.UiDef().AddSkin(std::move(focus));
    Button<QvCheckButton> plain(Check(""));
    // Without the attribute, neither the control's own focus skin nor the one in effect may exist,
    // so there is no default to fall back on.
    EXPECT_EQ(plain.button->GetOwnFocusSkin(), nullptr);
    EXPECT_EQ(plain.button->GetFocusSkin(), nullptr);
    Button<QvCheckButton> b(Check(R"(focusSkin="t_focus")"));
    // The focus image is drawn only for a focused control, so the focus is set before drawing.
    b.button->SetFocus();
    jt6test::RecordingRenderTarget rt;
    b.button->Draw(rt);
    auto draws = rt.DrawsOf(*image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].dst, b.button->GetClientRect());
    // A skin name that cannot be found makes the attribute fail.
    EXPECT_FALSE(b.button->SetAttribute("focusSkin", "no_such_skin"));
}

TEST(TwoFaceButtons, LanguageChangeTranslatesTheFacesAgain)
{
    // Knows the single source text "Off" and returns false for everything else. Switching german
    // changes its answer without replacing the translator, as a change of language would.
    struct Dictionary : ITextTranslator {
        bool Translate(std::string_view, std::string_view source, std::string& out) const override
        {
            if (source != "Off")
                return false;
            out = german ? "Aus" : "Off";
            return true;
        }
        bool german = false;
    } dict;
    SApplication& app = jt6test::ControlsApp();
    app.SetTranslator(&dict);
    Button<QvCheckButton> b(Check(R"(multitext="1" text1="Off")"));
    EXPECT_EQ(b.button->GetWindowText(), "Off");
    dict.german = true;
    // The application is not told about the flag, so the control is notified directly and must
    // look its faces up again.
    b.button->OnLanguageChanged();
    EXPECT_EQ(b.button->GetWindowText(), "Aus");
    // The dictionary is a local object, so the application has to drop its pointer before the test
    // returns.
    app.SetTranslator(nullptr);
}

} // namespace

// The one rule every control paints its skin by, for skins of four and of
// eight states (SkinIndexFromState).
TEST(SkinStateIndex, MapsEveryStateWordForFourAndEightStateSkins)
{
    // With four images a checked state has none of its own and shows the pressed one, 2, unless it
    // is disabled, which gives 3. With eight images the checked states use the second half:
    // checked and pressed is 2 + 4 = 6.
    struct {
        DWORD state;
        int four;
        int eight;
    } const cases[] = {
        {WndState_Normal, 0, 0},
        {WndState_Hover, 1, 1},
        {WndState_PushDown, 2, 2},
        {WndState_Hover | WndState_PushDown, 2, 2},
        {WndState_Disable, 3, 3},
        {WndState_Disable | WndState_Hover | WndState_PushDown, 3, 3},
        {WndState_Check, 2, 4},
        {WndState_Check | WndState_Hover, 2, 5},
        {WndState_Check | WndState_PushDown, 2, 6},
        {WndState_Check | WndState_Disable, 3, 7},
        {WndState_Check | WndState_Disable | WndState_PushDown, 3, 7},
    };
    for (const auto& c : cases) {
        // Leaving out the count means four states.
        EXPECT_EQ(SkinIndexFromState(c.state), c.four) << "state " << c.state;
        EXPECT_EQ(SkinIndexFromState(c.state, 4), c.four) << "state " << c.state;
        // The count only selects the rule and does not limit the index: a count of 3 follows the
        // four-state rule, so a disabled state still gives 3. Likewise 9 follows the eight-state
        // rule.
        EXPECT_EQ(SkinIndexFromState(c.state, 3), c.four) << "state " << c.state;
        EXPECT_EQ(SkinIndexFromState(c.state, 8), c.eight) << "state " << c.state;
        EXPECT_EQ(SkinIndexFromState(c.state, 9), c.eight) << "state " << c.state;
    }
}

// The toolkit's check box and radio box draw their image by that rule: on a
// four-state skin a checked one shows the pressed image.
TEST(SkinStateIndex, CheckBoxAndRadioBoxShowACheckedFourStateSkinAlike)
{
    SApplication& app = jt6test::ControlsApp();
    auto skin = jt6test::MakeStripSkin(4, 10, 10);
    ASSERT_TRUE(skin->SetAttribute("name", "t_four_state"));
    const SImage* image = skin->GetImage().get();
    app.UiDef().AddSkin(std::move(skin));
    for (const char* kind : {"check", "radio"}) {
        auto host = jt6test::MakeHost(
            std::string("<") + kind + R"( name="b" pos="0,0" size="40,10" skin="t_four_state" checked="1"/>)", 100, 50);
        SWindow* w = host->FindChildByName("b");
        ASSERT_NE(w, nullptr) << kind;
        ASSERT_TRUE(w->IsChecked()) << kind;
        // Hover is tried off and on because it must make no difference here: a checked control on
        // a four-state skin stays at image 2.
        for (DWORD hover : {DWORD(0), DWORD(WndState_Hover)}) {
            w->ModifyState(hover, ~hover & WndState_Hover, false);
            jt6test::RecordingRenderTarget rt;
            w->Draw(rt);
            auto draws = rt.DrawsOf(*image);
            // Unlike the two-face buttons, these controls are not required to draw the image
            // exactly once; the last draw is the one examined.
            ASSERT_FALSE(draws.empty()) << kind;
            EXPECT_EQ(draws.back().src.left / 10, 2) << kind << " hover " << hover;
        }
    }
}
