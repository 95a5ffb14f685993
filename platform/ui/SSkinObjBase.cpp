#include "platform/ui/SSkinObjBase.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

namespace SOUI {

void SSkinObjBase::DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state, std::uint8_t alpha)
{
    DrawByIndex(rt, rc, StateIndex(state), alpha);
}

bool SSkinObjBase::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SSkinObjBase> kAttributes[] = {
        {"name", [](SSkinObjBase& skin, std::string_view v, bool) { return skin.SetName(text::Trim(v)), true; }},
        {"alpha", controls::SetAlpha<&SSkinObjBase::SetAlpha>},
        {"scale",
         [](SSkinObjBase& skin, std::string_view v, bool) {
             int percent = 0;
             if (!text::ParseInt(v, percent) || percent <= 0)
                 return false;
             skin.SetScale(percent);
             return true;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SObject::SetAttribute(name, value, loading);
}

SImagePtr SSkinObjBase::LoadImageResource(std::string_view address, int scale)
{
    SApplication* app = SApplication::Instance();
    if (!app) {
        SOUI_LOG_ERROR("skin image requested without an application: " + std::string(address));
        return nullptr;
    }
    return app->Resources().LoadImage(address, scale);
}

} // namespace SOUI
