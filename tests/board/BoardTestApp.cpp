/*
 * Sets up a single toolkit application on the first call and returns that instance from then on,
 * so the tests share its controls, resource packs, ids and translator. BoardHost offers commands
 * and timers to the board, when one is attached, before its base class sees them.
 */
#include "BoardTestApp.h"

#include "ClipsPack.h"
#include "UiPack.h"
#include "controls/RegisterControls.h"
#include "platform/ui/STranslator.h"
#include "res/ui/NamedIds.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace SOUI;

namespace jt6test {

SApplication& BoardTestApp()
{
    // Declared ahead of the application and so destroyed after it, because the application is
    // given a pointer to this object.
    static STranslatorMgr translators;
    static std::unique_ptr<SApplication> app = [] {
        auto a = std::make_unique<SApplication>("jt6-board-test");
        // Without a display the application comes back with nothing registered, so a caller must
        // check IsValid.
        if (!a->IsValid()) {
            std::fprintf(stderr, "no display for the board tests\n");
            return a;
        }
        RegisterProgramControls(*a);
        a->AddResourcePack(jt6pack_Clips());
        a->AddResourcePack(jt6pack_Ui());
        std::vector<SNamedID> ids;
        for (const jt6res::NamedId& entry : jt6res::NamedIds())
            ids.push_back({entry.name, entry.id});
        a->SetNamedIds(ids, true);
        if (!a->LoadUiDef("uidef:xml_init"))
            std::fprintf(stderr, "the program's UI definition does not load\n");
        pugi::xml_document doc;
        auto en = std::make_unique<STranslator>();
        if (a->LoadXmlDoc(doc, "translator:en") && en->Load(doc.child("language"))) {
            translators.InstallTranslator(std::move(en));
            (void)translators.SetLanguage("en"); // installed just above
            a->SetTranslator(&translators);
        }
        return a;
    }();
    return *app;
}

bool BoardHost::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (board && msg == WM_COMMAND) {
        board->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return true;
    }
    // A timer the board declines goes on to the window itself.
    if (board && msg == WM_TIMER && board->OnTimer(wParam))
        return true;
    return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
}

} // namespace jt6test
