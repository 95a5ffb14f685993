#include "app/ToolkitSetup.h"

#include "ClipsPack.h"
#include "UiPack.h"
#include "app/ShellState.h"
#include "platform/ui/UiLog.h"
#include "res/ui/NamedIds.h"

#include <unistd.h>
#include <vector>

using namespace SOUI;

namespace {
// The name Qt gives the X11 WM_CLASS, whatever path started the program.
char kProgramName[] = "velkor-jt6";

} // namespace

bool InitToolkit(ShellState& shell)
{
    if (!shell.programFolder.empty() && chdir(shell.programFolder.c_str()) != 0)
        SOUI_LOG_ERROR("cannot enter the program folder " + shell.programFolder);

    char* argv[] = {kProgramName, nullptr};
    shell.app = std::make_unique<SApplication>(kHostWindowClass, 1, argv);
    if (!shell.app->IsValid()) {
        shell.app.reset();
        return false;
    }
    SApplication& app = *shell.app;
    app.AddResourcePack(jt6pack_Clips());
    app.AddResourcePack(jt6pack_Ui());

    std::vector<SNamedID> ids;
    for (const jt6res::NamedId& entry : jt6res::NamedIds())
        ids.push_back({entry.name, entry.id});
    app.SetNamedIds(ids, true);
    if (!app.LoadUiDef("uidef:xml_init"))
        SOUI_LOG_ERROR("the UI definition did not load; windows show without styles");
    return true;
}

