#pragma once

// The application object the control tests run in, set up as the program
// sets it up: the program's controls registered, then the UI package added
// and its definition loaded.

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SSkinImgList.h"

#include <memory>
#include <string_view>

namespace jt6test {

// The process's application, made on first use.
SOUI::SApplication& ControlsApp();

// A host window of `width` x `height` whose root holds the markup `children`,
// created and laid out.
std::unique_ptr<SOUI::SHostWnd> MakeHost(std::string_view children, int width, int height);

// An image-list skin over a `states` x 1 strip of `cellWidth` x `cellHeight`
// cells, without any resource.
std::unique_ptr<SOUI::SSkinImgList> MakeStripSkin(int states, int cellWidth, int cellHeight);

} // namespace jt6test
