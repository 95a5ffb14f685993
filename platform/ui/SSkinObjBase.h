#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SColor.h"
#include "platform/ui/SGeometry.h"
#include "platform/ui/SImage.h"
#include "platform/ui/SObject.h"

#include <cstdint>
#include <string>

namespace SOUI {

class IRenderTarget;

// Window state bits.
enum WndState : DWORD {
    WndState_Normal = 0,
    WndState_Hover = 1,
    WndState_PushDown = 2,
    WndState_Check = 4,
    WndState_Disable = 16,
};

// The four-state skin index of a state word: disabled 3, else pressed or
// checked 2, else hover 1, else 0.
constexpr int SkinIndexFromState(DWORD state)
{
    if (state & WndState_Disable)
        return 3;
    if (state & (WndState_PushDown | WndState_Check))
        return 2;
    if (state & WndState_Hover)
        return 1;
    return 0;
}

// Base of every skin: something that paints a rectangle in one of its states.
// Attributes: "name", "alpha" (0..255, default 255).
class SSkinObjBase : public SObject {
    SOUI_CLASS_NAME(SSkinObjBase, SObject, "skinObjBase");

public:
    static constexpr SObjectType kObjectType = SObjectType::Skin;
    SObjectType GetObjectType() const override { return kObjectType; }

    // Paints the state image `index` into `rc` at opacity alpha.
    virtual void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) = 0;
    // Paints the state of the state word `state` (SkinIndexFromState) at the
    // given opacity; skins whose states mean something else (scroll bars)
    // override this.
    virtual void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state, std::uint8_t alpha);
    // The same at the skin's own alpha.
    void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state) { DrawByState(rt, rc, state, alpha_); }
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index) { DrawByIndex(rt, rc, index, alpha_); }

    // The natural size of one state image.
    virtual CSize GetSkinSize() const { return {}; }
    virtual int GetStates() const { return 1; }
    // Tints the skin's images; skins that do not tint leave this a no-op.
    virtual void OnColorize(SColor color) { (void)color; }

    std::uint8_t GetAlpha() const { return alpha_; }
    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    const std::string& GetName() const { return name_; }

    bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

protected:
    // Loads an image resource through the application's resource provider.
    static SImagePtr LoadImageResource(std::string_view address);

private:
    std::string name_;
    std::uint8_t alpha_ = 255;
};

} // namespace SOUI
