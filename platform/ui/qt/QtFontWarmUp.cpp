#include "platform/ui/qt/QtFontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

namespace SOUI::qt {

// FcInit builds the process's default configuration once; later callers,
// Qt's font database among them, find it made. The worker owns the promise,
// so it stays valid until the worker is done with it.
FontWarmUp::FontWarmUp()
{
    auto done = std::make_shared<std::promise<void>>();
    loaded_ = done->get_future().share();
    std::thread([done] {
        FcInit();
        done->set_value();
    }).detach();
}

FontWarmUp::~FontWarmUp() { Wait(); }

void FontWarmUp::Wait() const { loaded_.wait(); }

} // namespace SOUI::qt
