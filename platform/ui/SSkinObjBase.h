#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SAttributeTable.h"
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

// The state image a skin of `skinStates` states shows for a window state
// word; every control and skin of the toolkit and the program draws by this
// one rule. The four images are normal 0, hover 1, pressed 2, disabled 3:
// disabled wins over pressed, pressed over hover. A checked window shows, on
// a skin of eight states or more (four unchecked, then four checked), the
// same image plus 4; on a skin of fewer, the pressed image 2, unless
// disabled (3).
constexpr int SkinIndexFromState(DWORD state, int skinStates = 4)
{
    const int index = (state & WndState_Disable)    ? 3
                      : (state & WndState_PushDown) ? 2
                      : (state & WndState_Hover)    ? 1
                                                    : 0;
    if (!(state & WndState_Check))
        return index;
    if (skinStates >= 8)
        return index + 4;
    return index == 3 ? 3 : 2;
}

// Base of every skin: something that paints a rectangle in one of its states.
// Attributes: "name", "alpha" (0..255, default 255), "scale" (the density in
// percent its images are drawn for, default 100: a skin of scale 200 has
// images of twice its size in each direction). Sizes and borders of a skin
// are in window units whatever its scale; on a screen of scale 150 or more a
// skin of scale below 200 draws the double-density version of its images
// where the package has one (SResProvider::LoadImage).
class SSkinObjBase : public SObject {
    SOUI_CLASS_NAME(SSkinObjBase, SObject, "skinObjBase");

public:
    static constexpr SObjectType kObjectType = SObjectType::Skin;
    SObjectType GetObjectType() const override { return kObjectType; }

    // Paints the state image `index` into `rc` at opacity alpha.
    virtual void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) = 0;
    // Paints the state image of the state word `state` (StateIndex) at the
    // given opacity; skins whose states mean something else (scroll bars)
    // override this.
    virtual void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state, std::uint8_t alpha);
    // The same at the skin's own alpha.
    void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD state) { DrawByState(rt, rc, state, alpha_); }
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index) { DrawByIndex(rt, rc, index, alpha_); }

    // The natural size of one state image.
    virtual CSize GetSkinSize() const { return {}; }
    virtual int GetStates() const { return 1; }
    // The state image of a window state word on this skin (SkinIndexFromState
    // with the skin's state count).
    int StateIndex(DWORD state) const { return SkinIndexFromState(state, GetStates()); }
    // Tints the skin's images; skins that do not tint leave this a no-op.
    virtual void OnColorize(SColor color) { (void)color; }

    std::uint8_t GetAlpha() const { return alpha_; }
    void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    int GetScale() const { return scale_; }
    // Skins that hold images load them again for the new scale.
    virtual void SetScale(int percent) { scale_ = percent; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

protected:
    // Loads an image resource drawn for `scale` through the application's
    // resource provider.
    [[nodiscard]] static SImagePtr LoadImageResource(std::string_view address, int scale = 100);

private:
    std::string name_;
    std::uint8_t alpha_ = 255;
    int scale_ = 100;
};

} // namespace SOUI
