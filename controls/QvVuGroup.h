#pragma once

#include "controls/LevelSource.h"
#include "controls/QvVumeter.h"

#include "platform/ui/ITimelineHandler.h"
#include "platform/ui/SWindow.h"

#include <vector>

namespace SOUI {

// A container ("qvvugroup") that drives the level bars placed directly
// inside it from a level source. The meters are its direct children of class
// "qvvumeter", collected in child order once the group is built from markup
// (meters nested deeper, and children added later, are not driven).
//
// While polling, every 100 ms the group asks a running source for one level
// per meter and sets meter i to level i (a source that fills fewer leaves
// the rest alone); while the source is missing or stopped, it sets every
// meter to 0 and looks again after 2000 ms. Stopping, and destroying the
// group, leave the meters at 0.
class QvVuGroup : public SWindow, public ITimelineHandler {
    SOUI_CLASS_NAME(QvVuGroup, SWindow, "qvvugroup");

public:
    ~QvVuGroup() override;

    // The source is borrowed; nullptr detaches it. It must outlive its use.
    void SetLevelSource(LevelSource* source) { source_ = source; }
    LevelSource* GetLevelSource() const { return source_; }
    // Registers for animation frames and polls after the first 100 ms.
    // False without an application.
    [[nodiscard]] bool StartPolling();
    // Sets every meter to 0 and stops the frames.
    void StopPolling();
    bool IsPolling() const { return polling_; }

    int GetMeterCount() const { return static_cast<int>(meters_.size()); }
    QvVumeter* GetMeter(int index) const;

    // One animation frame of 10 ms.
    void OnNextFrame() override;

protected:
    void OnInitFinished(const pugi::xml_node& node) override;
    void OnDestroy() override;

private:
    void ZeroMeters();
    void Unregister();

    int countdown_ = 0;
    bool polling_ = false;
    LevelSource* source_ = nullptr;
    std::vector<QvVumeter*> meters_;
    std::vector<int> levels_;
};

} // namespace SOUI
