#pragma once

#include "platform/ui/SApplication.h"

namespace jt6test {

// The process's toolkit application for the tests: offscreen, with the
// fixture resource pack, its UI definition and a small named-id table.
SOUI::SApplication& UiTestApp();

} // namespace jt6test
