/*
 * Holds the frame list and the index of the frame drawn last. SetFrames replaces the list and
 * rewinds the index, DrawByIndex moves it and paints, and GetFrameDelay reports the delay of the
 * frame it points at.
 */
#include "controls/SSkinAni.h"

#include "platform/ui/IRenderTarget.h"

namespace SOUI {

void SSkinAni::DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha)
{
    if (frames_.empty())
        return;
    // A refused index leaves current_ alone and the draw goes on: with 3 frames and current_ at 1,
    // index 5 paints frame 1 again.
    if (index != -1 && frames_.size() >= 2 && index >= 0 && index < GetFrameCount())
        current_ = index;
    if (current_ < 0 || current_ >= GetFrameCount())
        return;
    const SImage& img = *frames_[std::size_t(current_)].image;
    rt.DrawImage(img, rc, CRect(0, 0, img.Width(), img.Height()), alpha);
}

CSize SSkinAni::GetSkinSize() const { return frames_.empty() ? CSize() : frames_.front().image->Size(); }

int SSkinAni::GetFrameDelay() const
{
    if (frames_.size() < 2 || current_ < 0 || current_ >= GetFrameCount())
        return -1;
    return frames_[std::size_t(current_)].delay;
}

int SSkinAni::LoadFromFile(const std::string&) { return 0; }

int SSkinAni::LoadFromMemory(std::span<const unsigned char>) { return 0; }

int SSkinAni::SetFrames(std::vector<SImageFrame> frames)
{
    frames_ = std::move(frames);
    current_ = 0;
    return GetFrameCount();
}

} // namespace SOUI
