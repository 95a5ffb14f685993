#include "platform/ui/qt/QtFontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace SOUI::qt {

// FcInit builds the process's default configuration once; later callers,
// Qt's font database among them, find it made.
FontWarmUp::FontWarmUp() : worker_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { Wait(); }

void FontWarmUp::Wait()
{
    std::call_once(joined_, [this] {
        if (worker_.joinable())
            worker_.join();
    });
}

} // namespace SOUI::qt
