#pragma once

#include "controls/SSkinAni.h"

#include "platform/ui/ITimelineHandler.h"
#include "platform/ui/SWindow.h"

#include <memory>
#include <string>

namespace SOUI {

// A window that plays an animated skin frame by frame ("gifplayer").
//
// Attribute "skin": an animated skin of the skin table ("gif"); a name that
// is not in the table is logged, and a skin that is not animated is ignored.
// While the player is shown and its skin has two frames or more it takes the
// application's animation frames (10 ms each) and moves to the next frame
// when the current frame's delay has run out: ten times the delay, in
// milliseconds, of the frame the skin drew last, or 90 ms when that delay is
// 0. The player counts as shown from its creation, then follows SetVisible.
// Its desired size is the skin's size.
class SGifPlayer : public SWindow, public ITimelineHandler {
    SOUI_CLASS_NAME(SGifPlayer, SWindow, "gifplayer");

public:
    SGifPlayer();
    ~SGifPlayer() override;

    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // Plays a GIF file: on success the player owns a new "gif" skin made from
    // it, lays out again if its size follows its content, and starts playing
    // if it is shown. False, with the previous skin kept, when the file gives
    // no frame.
    [[nodiscard]] bool ShowGifFile(const std::string& path);
    // The same for an animated PNG. No skin class reads those, so it fails.
    [[nodiscard]] bool ShowApngFile(const std::string& path);

    SSkinAni* GetAniSkin() const { return skin_; }
    // Plays a skin of the skin table (borrowed); with `restart` from frame 0
    // at once, laying out again, else from the next time it is shown.
    void SetAniSkin(SSkinAni* skin, bool restart = true);
    // The frame shown, and the time in ms until the next one.
    int GetFrame() const { return frame_; }
    int GetInterval() const { return interval_; }

    void OnNextFrame() override;

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnShowWindow(bool show) override;
    void OnDestroy() override;
    void OnInitFinished(const pugi::xml_node& node) override;

private:
    // Loads a file into a new skin of that class and plays it.
    [[nodiscard]] bool ShowFile(std::string_view skinClass, const std::string& path);
    // Starts from frame 0 and takes animation frames when shown and animated.
    void Restart();
    void StartTimeline();
    void StopTimeline();
    // The time until the next frame, from the skin's current frame delay.
    int NextInterval() const;

    SSkinAni* skin_ = nullptr;
    // A skin loaded from a file belongs to the player; skin-table skins do not.
    std::unique_ptr<SSkinAni> ownSkin_;
    int frame_ = 0;
    int interval_ = 0;
    bool inTimeline_ = false;
};

} // namespace SOUI
