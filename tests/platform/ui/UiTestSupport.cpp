/*
 * Gives tests one application made on first use, solid-colour skins, hosts built from markup, and
 * scripts that run inside a message loop. A LoopScript registers as a message filter: Post stores
 * a function and posts a message, and the filter runs the function when a loop picks that message
 * up. This lets a test act while a modal call blocks it.
 */
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/core/WindowHandles.h"
#include "platform/ui/SSkinImgList.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace uitest {

SOUI::SApplication& App()
{
    static SOUI::SApplication* app = [] {
        // The 0 keeps a platform already set in the environment; Qt reads the variable when its
        // application starts, so this comes first.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new SOUI::SApplication("{0A0D474A-C849-48B5-841C-F86A5487A166}");
    }();
    return *app;
}

SOUI::SSkinObjBase* AddSolidSkin(std::string_view name, SOUI::CSize stateSize, int states,
                                 std::vector<std::uint32_t> colors)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stateSize.cx * states * stateSize.cy));
    for (int y = 0; y < stateSize.cy; ++y)
        for (int x = 0; x < stateSize.cx * states; ++x) {
            // With states 8 pixels wide, x 9 falls in state 1.
            const std::size_t state = static_cast<std::size_t>(x / stateSize.cx);
            pixels[static_cast<std::size_t>(y * stateSize.cx * states + x)] =
                state < colors.size() ? colors[state] : 0xFF808080u;
        }
    auto skin = std::make_unique<SOUI::SSkinImgList>();
    EXPECT_TRUE(skin->SetAttribute("name", name));
    skin->SetImage(std::make_shared<SOUI::SImage>(stateSize.cx * states, stateSize.cy, std::move(pixels)));
    skin->SetStates(states);
    // Taken before the move, since the UI definition owns the skin afterwards.
    SOUI::SSkinObjBase* raw = skin.get();
    App().UiDef().AddSkin(std::move(skin));
    return raw;
}

namespace {
constexpr SOUI::UINT kMsgScript = SOUI::WM_USER + 0x7F0;
}

LoopScript::LoopScript() { App().AddMessageFilter(this); }

LoopScript::~LoopScript() { App().RemoveMessageFilter(this); }

void LoopScript::Post(SOUI::HWND target, std::function<void()> script)
{
    // One script is held at a time, so posting again before it runs replaces it.
    script_ = std::move(script);
    EXPECT_TRUE(SOUI::PostMessage(target, kMsgScript)) << "the script's window is gone";
}

bool LoopScript::PreTranslateMessage(SOUI::MSG* msg)
{
    if (msg->message != kMsgScript || !script_)
        return false;
    // Moved out first, so the script can post its successor while it runs.
    auto script = std::move(script_);
    script();
    return true;
}

bool CreateFromMarkup(SOUI::SHostWnd& host, std::string_view souiXml, SOUI::HWND parent)
{
    App();
    pugi::xml_document doc;
    if (!doc.load_buffer(souiXml.data(), souiXml.size()))
        return false;
    if (!host.CreateFromXml(doc.child("SOUI"), parent))
        return false;
    host.UpdateLayout();
    return true;
}

std::unique_ptr<RecordingHost> MakeHost(std::string_view souiXml)
{
    auto host = std::make_unique<RecordingHost>();
    if (!CreateFromMarkup(*host, souiXml))
        return nullptr;
    return host;
}

} // namespace uitest
