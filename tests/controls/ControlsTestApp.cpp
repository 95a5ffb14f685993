/*
 * Gives the control tests one shared application, small host windows built from a piece of layout
 * text, and plain grey skins. MakeHost sets up the application first, so a test need not do it.
 */
#include "ControlsTestApp.h"

#include "UiPack.h"
#include "controls/RegisterControls.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace jt6test {

SOUI::SApplication& ControlsApp()
{
    // Built at the first call and kept for all later ones, so changes a test makes to it stay
    // visible to the next.
    static std::unique_ptr<SOUI::SApplication> app = [] {
        auto a = std::make_unique<SOUI::SApplication>("{0A0D474A-C849-48B5-841C-F86A5487A166}");
        EXPECT_TRUE(a->IsValid());
        SOUI::RegisterProgramControls(*a);
        a->AddResourcePack(jt6pack_Ui());
        EXPECT_TRUE(a->LoadUiDef("uidef:xml_init"));
        return a;
    }();
    return *app;
}

std::unique_ptr<SOUI::SHostWnd> MakeHost(std::string_view children, int width, int height)
{
    ControlsApp();
    // The children go in unescaped, so they must be well-formed XML.
    std::string xml = "<SOUI width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"><root>"
                      + std::string(children) + "</root></SOUI>";
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    auto host = std::make_unique<SOUI::SHostWnd>();
    EXPECT_NE(host->CreateFromXml(doc.child("SOUI")), 0u);
    host->UpdateLayout();
    return host;
}

std::unique_ptr<SOUI::SSkinImgList> MakeStripSkin(int states, int cellWidth, int cellHeight)
{
    auto skin = std::make_unique<SOUI::SSkinImgList>();
    // States lie side by side: 4 states of 20 x 10 make an 80 x 10 image.
    skin->SetImage(std::make_shared<SOUI::SImage>(SOUI::SImage::Filled(states * cellWidth, cellHeight, 0xFF808080u)));
    skin->SetStates(states);
    return skin;
}

} // namespace jt6test
