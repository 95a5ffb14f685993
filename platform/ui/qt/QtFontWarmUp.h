#pragma once

#include <future>

namespace SOUI {
class STextExtentCache;
}

namespace SOUI::qt {

// Loads the system font configuration (fontconfig's rules and font caches)
// on a worker thread while the rest of the start-up goes on, so that the
// first text measurement does not pay for it on the UI thread. The worker
// touches fontconfig only, never Qt, so it may run before and while Qt starts.
// Nothing on the UI thread waits for it: fontconfig makes its configuration
// once, and a caller that comes before the worker is done loads its own and
// keeps whichever was made first.
// It is detached and reports through a future: a process that never measures
// text and never destroys its application leaves no unjoined thread behind.
class FontWarmUp {
public:
    FontWarmUp();  // starts the worker
    ~FontWarmUp(); // waits for it (Qt's shutdown releases the configuration)
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is loaded. Any thread, any number of times.
    void Wait() const;

private:
    std::shared_future<void> loaded_;
};

// The text extents measured so far in the running application, or nullptr
// when there is none. UI thread only.
STextExtentCache* TextExtents();

} // namespace SOUI::qt
