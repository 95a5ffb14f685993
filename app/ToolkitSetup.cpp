#include "app/ToolkitSetup.h"

#include "ClipsPack.h"
#include "UiPack.h"
#include "app/ShellState.h"
#include "controls/RegisterControls.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/ui/UiLog.h"

#include "res/ui/NamedIds.h"
#include <pugixml.hpp>

#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace SOUI;

namespace {
// The name Qt gives the X11 WM_CLASS, whatever path started the program.
char kProgramName[] = "velkor-jt6";

// The first character of a UTF-8 text; 0 when it is empty or malformed.
char32_t FirstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() < std::size_t(length))
        return 0;
    if (length == 1)
        return lead;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

bool IsSet(const char* v) { return v && *v; }

} // namespace

bool UiLocaleIsChinese(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
{
    // gettext reads LANGUAGE only when a locale other than C is chosen; the
    // program has no message catalogues of its own, so it takes LANGUAGE first.
    std::string_view chosen;
    if (IsSet(language)) {
        chosen = language;
        chosen = chosen.substr(0, chosen.find(':'));
    } else {
        for (const char* v : {lcAll, lcMessages, lang})
            if (IsSet(v)) {
                chosen = v;
                break;
            }
    }
    return chosen.substr(0, 2) == "zh";
}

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
    // Before the UI definition, whose skin table already names our skins.
    RegisterProgramControls(app);
    // Hotkey texts show the punctuation keys as the user's keyboard labels them.
    app.SetKeyCharLookup([](UINT vk) { return FirstCodePoint(jt6os::KeyboardCharacterForVirtualKey(vk)); });
    // The skins' images decode on a worker while the window is built; the
    // application object stops it before the toolkit goes.
    app.Resources().DecodeImagesInBackground();
    app.AddResourcePack(jt6pack_Clips());
    app.AddResourcePack(jt6pack_Ui());

    std::vector<SNamedID> ids;
    for (const jt6res::NamedId& entry : jt6res::NamedIds())
        ids.push_back({entry.name, entry.id});
    app.SetNamedIds(ids, true);
    if (!app.LoadUiDef("uidef:xml_init"))
        SOUI_LOG_ERROR("the UI definition did not load; windows show without styles");

    // English, when the translation loads and the locale is not Chinese;
    // otherwise the layouts' own texts show.
    shell.translators = std::make_unique<STranslatorMgr>();
    const bool chinese = UiLocaleIsChinese(getenv("LANGUAGE"), getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"));
    pugi::xml_document translation;
    if (!chinese && app.LoadXmlDoc(translation, "translator:en")) {
        auto english = std::make_unique<STranslator>();
        if (english->Load(translation.child("language"))) {
            const std::string name = english->GetName();
            shell.translators->InstallTranslator(std::move(english));
            (void)shell.translators->SetLanguage(name); // installed just above
        }
    }
    app.SetTranslator(shell.translators.get());

    pugi::xml_document msgBox;
    if (app.LoadXmlDoc(msgBox, "LAYOUT:XML_MSGBOX") && msgBox.child("SOUI"))
        app.SetMessageBoxTemplate("LAYOUT:XML_MSGBOX");
    app.SetToolTipLayout("LAYOUT:XML_TOOLTIP");
    return true;
}
