#pragma once

#include "controls/QvProgress.h"

namespace SOUI {

// A single level bar ("qvvumeter"): the program's progress bar under a name
// of its own, so a meter group can tell its meters from other children.
class QvVumeter : public QvProgress {
    SOUI_CLASS_NAME(QvVumeter, QvProgress, "qvvumeter");
};

} // namespace SOUI
