/*
 * Defines the constructor, which adds no setup of its own.
 */
#include "platform/ui/SImageButton.h"

namespace SOUI {

SImageButton::SImageButton() = default;

} // namespace SOUI
