#include "tests/app/ShellTestApp.h"

#include "app/ToolkitSetup.h"

#include <cstdlib>

ShellState& TestShell()
{
    static ShellState* shell = [] {
        // The tests read the English texts whatever the machine's locale.
        setenv("LANGUAGE", "en", 1);
        auto* s = new ShellState;
        if (!InitToolkit(*s))
            std::abort();
        // This shell lives until the process exits and is never shut down,
        // so its images decode on first use: a decoding worker must not
        // outlive the backend's decoders, which go at exit.
        s->app->Resources().StopDecoding();
        return s;
    }();
    return *shell;
}

ScriptHost::ScriptHost()
{
    doc_.load_string("<SOUI width=\"10\" height=\"10\"><root/></SOUI>");
    if (!CreateFromXml(doc_.child("SOUI")))
        std::abort(); // every script test needs the host
}

void ScriptHost::RunInLoop(std::function<void()> script)
{
    // There is one slot: a second call before the message is dispatched replaces the script, and
    // both messages then run the later one.
    script_ = std::move(script);
    PostMessage(SOUI::WM_APP);
}

bool ScriptHost::OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result)
{
    if (msg != SOUI::WM_APP)
        return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
    script_();
    return true;
}
