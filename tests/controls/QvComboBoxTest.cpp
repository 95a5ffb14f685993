// The program's combo box: its drop-down list built from "liststyle" and
// translated "items", and the drop button's disabled image.

#include "controls/QvComboBox.h"
#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

using namespace SOUI;

// Translates two words, only in the context "combo_ctx".
class WordTranslator : public ITextTranslator {
public:
    // Returning false leaves the output untouched and tells the caller to keep the source text,
    // which is how "Plum" stays as it is.
    bool Translate(std::string_view context, std::string_view source, std::string& out) const override
    {
        // Refusing other contexts makes a translated item proof that the host's trCtx reached the
        // list items.
        if (context != "combo_ctx")
            return false;
        if (source == "Apple")
            out = "Pomme";
        else if (source == "Pear")
            out = "Poire";
        else
            return false;
        return true;
    }
};

// Installs a translator for the length of one test and builds hosts from a full window definition,
// because the translation context is an attribute of the outer element.
class QvComboBoxTest : public testing::Test {
protected:
    void SetUp() override { jt6test::ControlsApp().SetTranslator(&translator_); }
    // The application outlives the fixture, so its pointer to the translator has to be cleared
    // before the member is destroyed.
    void TearDown() override { jt6test::ControlsApp().SetTranslator(nullptr); }

    // A host in the translation context "combo_ctx" holding `combo`.
    std::unique_ptr<SHostWnd> Host(std::string_view combo)
    {
        const std::string xml =
            "<SOUI width=\"200\" height=\"60\" trCtx=\"combo_ctx\"><root>" + std::string(combo) + "</root></SOUI>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        auto host = std::make_unique<SHostWnd>();
        EXPECT_NE(host->CreateFromXml(doc.child("SOUI")), 0u);
        // The host is created here directly, so the layout has to be asked for before a test reads
        // positions or paints.
        host->UpdateLayout();
        return host;
    }

private:
    WordTranslator translator_;
};

TEST_F(QvComboBoxTest, RegisteredAsAComboBox)
{
    const SObjectFactory* f = jt6test::ControlsApp().Factories().Find("qvcombobox", SObjectType::Window);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->BaseClassName(), "combobox");
    // The object is made by the factory alone, without a host, which is enough to ask for its
    // chain of classes.
    auto combo = f->NewObject();
    for (const char* cls : {"qvcombobox", "combobox", "combobase", "window"})
        EXPECT_TRUE(combo->IsClass(cls)) << cls;
}

// An item without icon or data gets 0 for it, negative data is kept, and a word the translator
// refuses stays in its source form. The selection counts from 0, so curSel 1 is the second item,
// "Poire".
TEST_F(QvComboBoxTest, ListHoldsTranslatedItemsWithIconsAndData)
{
    auto host = Host(R"(<qvcombobox name="c" pos="0,0,150,24" curSel="1">
        <items><item text="Apple" icon="2" data="7"/><item text="Pear"/><item text="Plum" data="-3"/></items>
      </qvcombobox>)");
    QvComboBox* combo = host->FindChildByName<QvComboBox>("c");
    ASSERT_NE(combo, nullptr);
    SListBox* list = combo->GetListBox();
    ASSERT_EQ(combo->GetCount(), 3);
    struct Expected {
        const char* text;
        int icon;
        LPARAM data;
    } const items[] = {{"Pomme", 2, 7}, {"Poire", 0, 0}, {"Plum", 0, -3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(combo->GetLBText(i), items[i].text);
        EXPECT_EQ(list->GetItem(i)->icon, items[i].icon) << i;
        EXPECT_EQ(combo->GetItemData(i), items[i].data) << i;
    }
    EXPECT_EQ(list->GetID(), SComboBox::kListBoxId);
    EXPECT_TRUE(list->IsHotTrack());
    EXPECT_EQ(combo->GetCurSel(), 1);

    // The box shows the translated text of the selection.
    jt6test::RecordingRenderTarget rt;
    // The text is looked for among the recorded calls, as the box also draws other things and
    // their order does not matter here.
    combo->Draw(rt);
    bool shown = false;
    for (const jt6test::DrawCall& c : rt.calls)
        shown |= c.kind == jt6test::DrawCall::Text && c.text == "Poire";
    EXPECT_TRUE(shown);
}

// Element names are matched by case: "liststyle" sets the item height to 31, while "listStyle" is
// passed over and the height stays at its default of 20. The items are loaded in both cases.
TEST_F(QvComboBoxTest, OnlyTheLowerCaseListStyleStylesTheList)
{
    struct Case {
        const char* element;
        int itemHeight;
    } const cases[] = {{"liststyle", 31}, {"listStyle", 20}};
    for (const Case& c : cases) {
        const std::string markup = std::string("<qvcombobox name=\"c\" pos=\"0,0,150,24\"><") + c.element
                                   + " itemHeight=\"31\"/><items><item text=\"Apple\"/></items></qvcombobox>";
        auto host = Host(markup);
        QvComboBox* combo = host->FindChildByName<QvComboBox>("c");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetListBox()->GetItemHeight(), c.itemHeight) << c.element;
        EXPECT_EQ(combo->GetCount(), 1) << c.element;
        EXPECT_EQ(combo->GetCurSel(), -1) << "no curSel, no selection";
    }
}

TEST_F(QvComboBoxTest, DropButtonShowsItsDisabledImageWhileDisabled)
{
    std::unique_ptr<SSkinImgList> owned = jt6test::MakeStripSkin(4, 10, 12);
    // The name has to be set before the skin is handed over, because btnSkin in the markup finds
    // it by that name.
    ASSERT_TRUE(owned->SetAttribute("name", "test_combo_btn"));
    // The reference is taken before the move. Moving the pointer passes on ownership but leaves
    // the skin and its image at the same address, so it can still be compared with later draws.
    const SImage& image = *owned->GetImage();
    jt6test::ControlsApp().UiDef().AddSkin(std::move(owned));

    auto host = Host(R"(<qvcombobox name="c" pos="0,0,150,24" btnSkin="test_combo_btn"/>)");
    QvComboBox* combo = host->FindChildByName<QvComboBox>("c");
    ASSERT_NE(combo, nullptr);
    // Gives the cell of the drop button, or -1 if its image was drawn more than once or not at
    // all, so a double draw fails the test as well.
    auto buttonState = [&] {
        jt6test::RecordingRenderTarget rt;
        combo->Draw(rt);
        std::vector<int> states = rt.StatesOf(image, 10);
        return states.size() == 1 ? states[0] : -1;
    };
    EXPECT_EQ(buttonState(), 0);
    combo->EnableWindow(false);
    EXPECT_EQ(buttonState(), 3);
    // Enabling the box again has to bring back cell 0, which shows the disabled look is not kept.
    combo->EnableWindow(true);
    EXPECT_EQ(buttonState(), 0);
}

} // namespace
