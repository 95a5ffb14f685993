/*
 * Feeds levels from a borrowed source to the child meters on a countdown driven by animation
 * frames. Building from markup collects the meters and sizes the level buffer to match, and
 * StartPolling then registers for frames. Stopping or destroying the group zeroes the meters and
 * unregisters.
 */
#include "controls/QvVuGroup.h"

#include "platform/ui/SApplication.h"

#include <algorithm>

namespace SOUI {

namespace {
constexpr int kFrameMs = 10;
constexpr int kPollMs = 100;
constexpr int kIdlePollMs = 2000;
} // namespace

QvVuGroup::~QvVuGroup() { Unregister(); }

void QvVuGroup::OnInitFinished(const pugi::xml_node& node)
{
    SWindow::OnInitFinished(node);
    meters_.clear();
    for (std::size_t i = 0; i < GetChildrenCount(); ++i) {
        SWindow* child = GetChild(i);
        if (child->IsClass(QvVumeter::GetClassNameStatic()))
            meters_.push_back(static_cast<QvVumeter*>(child));
    }
    levels_.assign(meters_.size(), 0);
}

QvVumeter* QvVuGroup::GetMeter(int index) const
{
    return index >= 0 && index < GetMeterCount() ? meters_[std::size_t(index)] : nullptr;
}

bool QvVuGroup::StartPolling()
{
    SApplication* app = SApplication::Instance();
    if (!app)
        return false;
    // A repeated start only restarts the countdown; the handler is not registered twice.
    if (!polling_)
        app->RegisterTimelineHandler(this);
    polling_ = true;
    countdown_ = kPollMs;
    return true;
}

void QvVuGroup::StopPolling()
{
    ZeroMeters();
    Unregister();
}

void QvVuGroup::OnNextFrame()
{
    // At 10 ms a frame, a poll falls on every 10th frame, or on the 200th after an idle one.
    countdown_ -= kFrameMs;
    if (countdown_ > 0)
        return;
    if (source_ && source_->IsRunning()) {
        if (levels_.empty())
            return;
        // The returned count is clamped because it indexes both vectors; a negative count updates
        // nothing.
        const int n = std::clamp(source_->GetLevels(levels_.data(), GetMeterCount()), 0, GetMeterCount());
        for (int i = 0; i < n; ++i)
            meters_[std::size_t(i)]->SetValue(levels_[std::size_t(i)]);
        countdown_ = kPollMs;
        return;
    }
    ZeroMeters();
    countdown_ = kIdlePollMs;
}

void QvVuGroup::OnDestroy()
{
    ZeroMeters();
    Unregister();
    SWindow::OnDestroy();
}

void QvVuGroup::ZeroMeters()
{
    for (QvVumeter* m : meters_)
        m->SetValue(0);
}

void QvVuGroup::Unregister()
{
    if (!polling_)
        return;
    polling_ = false;
    if (SApplication* app = SApplication::Instance())
        app->UnregisterTimelineHandler(this);
}

} // namespace SOUI
