#pragma once

#include "platform/ui/IEventLoopBackend.h"

#include <memory>

namespace SOUI::qt {

// The event loop's backend on Qt's event loop (a QEventLoop per level, a
// posted event to wake, a precise QTimer for the frames, QSocketNotifiers for
// descriptors). Needs the QApplication, which must outlive it.
std::unique_ptr<IEventLoopBackend> CreateEventLoopBackend(IEventLoopBackend::Client& client);

} // namespace SOUI::qt
