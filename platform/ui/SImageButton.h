#pragma once

#include "platform/ui/SButton.h"

namespace SOUI {

// An image button ("imgbtn"): a button drawn by its skin, sized to the skin.
class SImageButton : public SButton {
    SOUI_CLASS_NAME(SImageButton, SButton, "imgbtn");

public:
    SImageButton();
};

} // namespace SOUI
