#pragma once

#include "platform/ui/SGeometry.h"

namespace SOUI {

// The work area (the screen less panels and docks) of the screen that holds
// `screenPt`, or of the nearest screen when none holds it. Empty when the
// application has no screen.
CRect WorkAreaAt(CPoint screenPt);

} // namespace SOUI
