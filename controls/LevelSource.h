#pragma once

namespace SOUI {

// Where a meter group reads its levels from.
class LevelSource {
public:
    virtual ~LevelSource() = default;
    // Whether the source produces levels now.
    virtual bool IsRunning() const = 0;
    // Fills at most `capacity` levels into `levels` and returns how many it
    // filled.
    virtual int GetLevels(int* levels, int capacity) = 0;
};

} // namespace SOUI
