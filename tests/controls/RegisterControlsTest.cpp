// Registration of the program's controls and skins with the toolkit: names
// match without regard to case, windows and skins have separate names, an
// existing entry stays, and object defaults follow the base class chain.

#include "controls/RegisterControls.h"
#include "ControlsTestApp.h"
#include "controls/Jt6Button.h"
#include "controls/QvSlider.h"
#include "controls/SSkinNewScrollbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SOUI;

// Returns the first entry whose name matches without regard to case, or null. The pointer leads
// into attrs, so it may be dereferenced only while that list lives.
const std::string* Find(const AttrList& attrs, std::string_view name)
{
    for (const auto& [k, v] : attrs)
        if (EqualsNoCase(k, name))
            return &v;
    return nullptr;
}

struct Registered {
    const char* name;
    SObjectType type;
    const char* baseName;
};

TEST(RegisterControls, EveryClassUnderItsNameTypeAndBase)
{
    SApplication& app = jt6test::ControlsApp();
    // Each row is looked up by name and type together. The base name matters beyond the lookup,
    // because object defaults are inherited along it.
    const Registered all[] = {
        {"qvprogress", SObjectType::Window, "progress"},  {"qvslider", SObjectType::Window, "sliderbar"},
        {"jt6button", SObjectType::Window, "imgbtn"},     {"vscrollbar", SObjectType::Skin, "scrollbar"},
        {"newScrollbar", SObjectType::Skin, "scrollbar"},
    };
    for (const Registered& r : all) {
        const SObjectFactory* f = app.Factories().Find(r.name, r.type);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_EQ(f->ClassName(), r.name);
        EXPECT_EQ(f->BaseClassName(), r.baseName) << r.name;
        // The factory's own answers are not enough: an object it makes must report the same class
        // name and type.
        auto obj = f->NewObject();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetObjectClass(), r.name);
        EXPECT_EQ(obj->GetObjectType(), r.type) << r.name;
    }
}

TEST(RegisterControls, NamesMatchWithoutRegardToCase)
{
    SApplication& app = jt6test::ControlsApp();
    auto slider = app.Factories().CreateWindow("QvSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsClass("qvslider"));
    auto skin = app.Factories().CreateSkin("NEWSCROLLBAR");
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(dynamic_cast<SSkinNewScrollbar*>(skin.get()), nullptr);

    // The same rule has to hold for element names in markup, which here differ in case from the
    // registered names.
    auto host = jt6test::MakeHost(R"(<QVSlider name="s"/><JT6Button name="b"/>)", 200, 50);
    EXPECT_NE(host->FindChildByName<QvSlider>("s"), nullptr);
    EXPECT_NE(host->FindChildByName<CJt6Button>("b"), nullptr);
}

// A window class that shares its name with one of the skins.
class SameNameWindow : public SWindow {
    // Takes the name of the registered skin but is a window, so the two entries differ in type
    // only.
    SOUI_CLASS_NAME(SameNameWindow, SWindow, "vscrollbar");
};

TEST(RegisterControls, AWindowAndASkinMayShareAName)
{
    SApplication& app = jt6test::ControlsApp();
    // The skin of this name is already registered, so a null result shows that the lookup respects
    // the type.
    EXPECT_EQ(app.Factories().Find("vscrollbar", SObjectType::Window), nullptr);
    ASSERT_TRUE(app.Factories().RegisterClass<SameNameWindow>());
    auto w = app.Factories().CreateWindow("vscrollbar");
    ASSERT_NE(w, nullptr);
    EXPECT_NE(dynamic_cast<SameNameWindow*>(w.get()), nullptr);
    auto s = app.Factories().CreateSkin("vscrollbar");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsClass("vscrollbar"));
    // IsClass accepts the base class name as well as the object's own.
    EXPECT_TRUE(s->IsClass("scrollbar"));
}

// A stand-in registered before the program's own classes.
class EarlierSlider : public SWindow {
    SOUI_CLASS_NAME(EarlierSlider, SWindow, "qvslider");
};

TEST(RegisterControls, AnExistingEntryStays)
{
    SApplication& app = jt6test::ControlsApp();
    // The program's class has to go first, since an entry that exists is not replaced.
    ASSERT_TRUE(app.Factories().UnregisterFactory("qvslider", SObjectType::Window));
    ASSERT_TRUE(app.Factories().RegisterClass<EarlierSlider>());
    EXPECT_EQ(RegisterProgramControls(app), 0);
    EXPECT_NE(dynamic_cast<EarlierSlider*>(app.Factories().CreateWindow("qvslider").get()), nullptr);

    ASSERT_TRUE(app.Factories().UnregisterFactory("qvslider", SObjectType::Window));
    EXPECT_EQ(RegisterProgramControls(app), 1);
    EXPECT_NE(dynamic_cast<QvSlider*>(app.Factories().CreateWindow("qvslider").get()), nullptr);
}

TEST(RegisterControls, ObjectDefaultsFollowTheBaseChain)
{
    SApplication& app = jt6test::ControlsApp();
    // The factories are passed along because they know each class's base name, which the search
    // for defaults needs to climb the chain.
    const AttrList slider = app.UiDef().ObjectDefaults("qvslider", app.Factories());
    ASSERT_NE(Find(slider, "class"), nullptr);
    EXPECT_EQ(*Find(slider, "class"), "cls_slider1");
    ASSERT_NE(Find(slider, "size"), nullptr);
    EXPECT_EQ(*Find(slider, "size"), "130,10");
    const AttrList button = app.UiDef().ObjectDefaults("jt6button", app.Factories());
    ASSERT_NE(Find(button, "class"), nullptr);
    EXPECT_EQ(*Find(button, "class"), "linkimage");
    // The list is a temporary that dies with this statement, so the result is compared with null
    // and not dereferenced.
    EXPECT_EQ(Find(app.UiDef().ObjectDefaults("qvprogress", app.Factories()), "class"), nullptr);

    // A bare element picks them up: the slider's size and the class's skins.
    auto host = jt6test::MakeHost(R"(<qvslider name="s" pos="0,0"/>)", 300, 50);
    auto* s = host->FindChildByName<QvSlider>("s");
    ASSERT_NE(s, nullptr);
    // The markup gives a position but no size, so 130 by 10 can only come from the default
    // "130,10" checked above.
    EXPECT_EQ(s->GetWindowRect().Size(), CSize(130, 10));
    // The markup names no skin either; both skins arrive through the default class attribute.
    EXPECT_EQ(s->GetThumbSkin(), app.UiDef().GetSkin("image_slider_thumb_png"));
    EXPECT_EQ(s->GetBkgndSkin(), app.UiDef().GetSkin("image_progress_bg_png"));
}

} // namespace
