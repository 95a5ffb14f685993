/*
 * Supplies what skins share: the step from a window state word to a state index, the name and
 * alpha attributes, and image loading through the application.
 */
#include "platform/ui/SSkinObjBase.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

namespace SOUI {

void SSkinObjBase::DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state, std::uint8_t alpha)
{
    // Hover and pushed together (1 | 2) give index 2, as pressed outranks hover.
    DrawByIndex(rt, rc, SkinIndexFromState(state), alpha);
}

bool SSkinObjBase::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    if (EqualsNoCase(name, "name")) {
        name_ = text::Trim(value);
        return true;
    }
    if (EqualsNoCase(name, "alpha")) {
        int a = 0;
        // Checked before narrowing, since 300 would wrap to 44 in eight bits.
        if (!text::ParseInt(value, a) || a < 0 || a > 255)
            return false;
        alpha_ = std::uint8_t(a);
        return true;
    }
    return SObject::SetAttribute(name, value, loading);
}

SImagePtr SSkinObjBase::LoadImageResource(std::string_view address)
{
    SApplication* app = SApplication::Instance();
    // The caller gets null and has to handle it.
    if (!app) {
        SOUI_LOG_ERROR("skin image requested without an application: " + std::string(address));
        return nullptr;
    }
    return app->Resources().LoadImage(address);
}

} // namespace SOUI
