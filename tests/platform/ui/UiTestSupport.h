#pragma once

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SSkinObjBase.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// Shared set-up of the toolkit tests: one application object per test
// program and host windows built from markup text.
namespace uitest {

// The application object (made on first use; tests run offscreen).
SOUI::SApplication& App();

// Adds an image-list skin of `states` solid-coloured states of `stateSize`
// (state i has the colour colors[i], or grey) under `name` to the UI
// definition and returns it.
SOUI::SSkinObjBase* AddSolidSkin(std::string_view name, SOUI::CSize stateSize, int states,
                                 std::vector<std::uint32_t> colors = {});

// A host that records the window messages it receives.
class RecordingHost : public SOUI::SHostWnd {
public:
    std::vector<std::pair<SOUI::UINT, SOUI::WPARAM>> messages;

protected:
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override
    {
        messages.emplace_back(msg, wParam);
        return SOUI::SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
    }
};

// Creates `host` from the text of a "SOUI" element; false when it fails.
bool CreateFromMarkup(SOUI::SHostWnd& host, std::string_view souiXml, SOUI::HWND parent = 0);

// A RecordingHost made from markup and laid out, or nullptr.
std::unique_ptr<RecordingHost> MakeHost(std::string_view souiXml);

} // namespace uitest
