#pragma once

#include "platform/ui/SSkinObjBase.h"

namespace SOUI {

// One image cut into equal state images side by side ("vertical" 1: stacked).
// Attributes: "src" (image address, type IMG by default), "states" (default
// 1), "vertical", "tile" (repeat instead of stretch), and the base's "scale"
// in either order with "src". A state index beyond the last state draws
// state 0.
class SSkinImgList : public SSkinObjBase {
    SOUI_CLASS_NAME(SSkinImgList, SSkinObjBase, "imglist");

public:
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) override;
    using SSkinObjBase::DrawByIndex;
    // The size of one state image in window units.
    CSize GetSkinSize() const override;
    void SetScale(int percent) override;
    int GetStates() const override { return states_; }
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    void SetImage(SImagePtr image) { image_ = std::move(image); }
    const SImagePtr& GetImage() const { return image_; }
    void SetStates(int states) { states_ = states > 0 ? states : 1; }
    bool IsVertical() const { return vertical_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool IsTile() const { return tile_; }
    void SetTile(bool tile) { tile_ = tile; }

protected:
    // The source rectangle of state `index` within the image.
    CRect StateRect(int index) const;

private:
    SImagePtr image_;
    // The address "src" gave, loaded again when the scale changes.
    std::string src_;
    int states_ = 1;
    bool vertical_ = false;
    bool tile_ = false;
};

} // namespace SOUI
