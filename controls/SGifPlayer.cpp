/*
 * Steps through an animated skin on the application's animation ticks. The skin is either borrowed
 * from the skin table or loaded from a file and owned; painting and stepping read it through skin_
 * in both cases. Restarting, showing and finishing initialisation can start the timeline, while
 * hiding and destruction stop it, and inTimeline_ keeps registration and removal paired. Each tick
 * shortens interval_, and when it runs out the frame advances, wrapping to 0 after the last.
 */
#include "controls/SGifPlayer.h"

#include "controls/ControlsLog.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SMarkupReader.h"

#include <string>

namespace SOUI {

namespace {

// Whether a window's layout takes its width or height from its desired size.
bool SizesToContent(const SLayoutParam& lp)
{
    if (lp.width == SIZE_WRAP_CONTENT || lp.height == SIZE_WRAP_CONTENT)
        return true;
    // Four positions fix the size by themselves, so an unspecified width or height counts only
    // with fewer.
    return lp.posCount < 4 && (lp.width == SIZE_UNSPECIFIED || lp.height == SIZE_UNSPECIFIED);
}

} // namespace

SGifPlayer::SGifPlayer() = default;

SGifPlayer::~SGifPlayer() { StopTimeline(); }

bool SGifPlayer::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SGifPlayer> kAttributes[] = {
        {"skin",
         [](SGifPlayer& player, std::string_view v, bool loading) {
             SSkinObjBase* skin = controls::FindSkin(v);
             if (!skin) {
                 QV_LOG_ERROR("gifplayer: skin not in the skin table: " + std::string(v));
                 return false;
             }
             // This check is what makes the static_cast below valid.
             if (!skin->IsClass(SSkinAni::GetClassNameStatic()))
                 return false;
             // While loading there is no restart; OnInitFinished starts the timeline later.
             player.SetAniSkin(static_cast<SSkinAni*>(skin), !loading);
             return true;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void SGifPlayer::SetAniSkin(SSkinAni* skin, bool restart)
{
    skin_ = skin;
    ownSkin_.reset();
    if (restart) {
        Restart();
        RequestRelayout();
    }
}

CSize SGifPlayer::GetDesiredSize(int, int) { return skin_ ? skin_->GetSkinSize() : CSize(); }

bool SGifPlayer::ShowGifFile(const std::string& path) { return ShowFile("gif", path); }

bool SGifPlayer::ShowApngFile(const std::string& path) { return ShowFile("apng", path); }

bool SGifPlayer::ShowFile(std::string_view skinClass, const std::string& path)
{
    std::unique_ptr<SSkinObjBase> made = SMarkupReader::NewSkin(skinClass);
    if (!made || !made->IsClass(SSkinAni::GetClassNameStatic()))
        return false;
    std::unique_ptr<SSkinAni> skin(static_cast<SSkinAni*>(made.release()));
    // Loading finishes before any member changes, so a failure leaves the old skin playing.
    if (skin->LoadFromFile(path) <= 0)
        return false;
    // The assignment frees the previously owned skin, so skin_ must be repointed before anything
    // reads it.
    ownSkin_ = std::move(skin);
    skin_ = ownSkin_.get();
    if (GetParent() && SizesToContent(GetLayoutParam()))
        GetParent()->RequestRelayout();
    Restart();
    return true;
}

void SGifPlayer::Restart()
{
    frame_ = 0;
    // Stopping first matters when the new skin has fewer than two frames: StartTimeline then
    // returns early and the player stays unregistered.
    StopTimeline();
    if (IsVisible(true))
        StartTimeline();
    Invalidate();
}

void SGifPlayer::StartTimeline()
{
    if (!skin_ || skin_->GetFrameCount() < 2)
        return;
    // Renewed even when already registered, so showing the player again restarts the current
    // frame's wait.
    interval_ = NextInterval();
    if (inTimeline_)
        return;
    if (SApplication* app = SApplication::Instance()) {
        app->RegisterTimelineHandler(this);
        inTimeline_ = true;
    }
}

void SGifPlayer::StopTimeline()
{
    if (!inTimeline_)
        return;
    if (SApplication* app = SApplication::Instance())
        app->UnregisterTimelineHandler(this);
    inTimeline_ = false;
}

int SGifPlayer::NextInterval() const
{
    const int delay = skin_ ? skin_->GetFrameDelay() : 0;
    // A delay of 7 gives 70 ms, which OnNextFrame uses up in seven ticks.
    return delay == 0 ? 90 : delay * 10;
}

void SGifPlayer::OnNextFrame()
{
    interval_ -= 10;
    if (interval_ > 0 || !skin_ || skin_->GetFrameCount() == 0)
        return;
    // With 3 frames the sequence is 0, 1, 2, 0.
    frame_ = (frame_ + 1) % skin_->GetFrameCount();
    Invalidate();
    // The skin's current frame is still the one drawn before this step.
    interval_ = NextInterval();
}

void SGifPlayer::OnPaint(IRenderTarget& rt)
{
    SWindow::OnPaint(rt);
    if (skin_)
        skin_->DrawByIndex(rt, GetWindowRect(), frame_);
}

void SGifPlayer::OnShowWindow(bool show)
{
    SWindow::OnShowWindow(show);
    if (show)
        StartTimeline();
    else
        StopTimeline();
}

void SGifPlayer::OnInitFinished(const pugi::xml_node& node)
{
    SWindow::OnInitFinished(node);
    if (IsVisible(true))
        StartTimeline();
}

void SGifPlayer::OnDestroy()
{
    // The application must not keep calling a destroyed handler; the destructor's own call then
    // finds inTimeline_ false and does nothing.
    StopTimeline();
    SWindow::OnDestroy();
}

} // namespace SOUI
