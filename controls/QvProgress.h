#pragma once

#include "platform/ui/SProgress.h"

namespace SOUI {

// The program's progress bar ("qvprogress"): the background skin over the
// whole client rectangle and the position skin over the filled part, both in
// state 0; a vertical bar fills from the bottom. No text is ever drawn,
// whatever "showPercent" says.
class QvProgress : public SProgress {
    SOUI_CLASS_NAME(QvProgress, SProgress, "qvprogress");

protected:
    void OnPaint(IRenderTarget& rt) override;
};

} // namespace SOUI
