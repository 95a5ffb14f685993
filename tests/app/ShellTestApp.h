#pragma once

#include "app/ShellState.h"
#include "platform/ui/SHostWnd.h"

#include <functional>
#include <pugixml.hpp>

// The process's shell record for the offscreen tests, with the toolkit set up
// as the program sets it up (resources, named ids, UI definition). Made on
// first use; lives until the test program ends.
ShellState& TestShell();

// A tiny window that runs a script when its message comes round in a loop,
// so a test can act from inside a modal loop (a dialog's or a menu's).
class ScriptHost final : public SOUI::SHostWnd {
public:
    ScriptHost();
    // The script runs once, in whichever loop next dispatches posted messages.
    void RunInLoop(std::function<void()> script);

protected:
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override;

private:
    pugi::xml_document doc_;
    std::function<void()> script_;
};
