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
// fontconfig's first initialisation must not run on two threads at once
// (its internal locks are set up without synchronisation), so a text
// measurement that comes before the worker is done waits for it.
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

// Waits for the font warm-up of the running application, when there is one.
// Called before Qt resolves a font for the first time.
void AwaitFontWarmUp();

// The text extents measured so far in the running application, or nullptr
// when there is none. UI thread only.
STextExtentCache* TextExtents();

} // namespace SOUI::qt
