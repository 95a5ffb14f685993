/*
 * Answers skin, colour, string and translation lookups through the current SApplication, fetched
 * anew on each call. With no application, skins come back null and texts come back unchanged.
 */
#include "platform/ui/ControlSupport.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/UiLog.h"

namespace SOUI::controls {

SSkinObjBase* FindSkin(std::string_view name)
{
    SApplication* app = SApplication::Instance();
    return app ? app->UiDef().GetSkin(name) : nullptr;
}

SSkinObjBase* FindSkinLogged(std::string_view name, std::string_view what)
{
    SSkinObjBase* skin = FindSkin(name);
    // A miss is only logged; the caller still gets nullptr and has to handle it.
    if (!skin)
        SOUI_LOG_ERROR(std::string(what) + " not in the skin table: " + std::string(name));
    return skin;
}

bool ParseColorAttr(std::string_view value, SColor& out)
{
    SApplication* app = SApplication::Instance();
    // Without an application, only what ParseColor itself understands is accepted.
    return app ? app->UiDef().ResolveColor(value, out) : ParseColor(value, out);
}

std::string ResolveText(std::string_view value)
{
    SApplication* app = SApplication::Instance();
    return app ? app->UiDef().ResolveString(value) : std::string(value);
}

std::string TranslateText(std::string_view context, std::string_view text)
{
    SApplication* app = SApplication::Instance();
    return app ? app->Translate(context, text) : std::string(text);
}

} // namespace SOUI::controls
