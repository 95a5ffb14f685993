#pragma once

#include "platform/ui/SImageFrames.h"
#include "platform/ui/SSkinObjBase.h"

#include <span>
#include <string>
#include <vector>

namespace SOUI {

// The common base of animated skins ("skinani"): a list of frames, each with
// its delay in hundredths of a second, and the frame drawn last. The state
// index of a draw selects the frame; the skin has as many states as frames.
class SSkinAni : public SSkinObjBase {
    SOUI_CLASS_NAME(SSkinAni, SSkinObjBase, "skinani");

public:
    // Paints the frame `index` (when it exists and there are at least two
    // frames; -1 repaints the current one) stretched into `rc`; that frame
    // becomes the current frame. Nothing without frames.
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) override;
    using SSkinObjBase::DrawByIndex;
    // The size of frame 0; 0x0 without frames.
    CSize GetSkinSize() const override;
    int GetStates() const override { return GetFrameCount(); }

    int GetFrameCount() const { return static_cast<int>(frames_.size()); }
    int GetCurrentFrame() const { return current_; }
    // The delay of the current frame, or -1 with fewer than two frames.
    int GetFrameDelay() const;

    // Load the frames of an image file or of encoded bytes, replacing the
    // frames held; return the new frame count. The base has no decoder and
    // loads nothing.
    virtual int LoadFromFile(const std::string& path);
    virtual int LoadFromMemory(std::span<const unsigned char> bytes);

protected:
    // Replaces the frames and starts again at frame 0; returns the count.
    int SetFrames(std::vector<SImageFrame> frames);

private:
    std::vector<SImageFrame> frames_;
    int current_ = 0;
};

} // namespace SOUI
