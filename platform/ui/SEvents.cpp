/*
 * Fills the common event fields, taking id and name from the sender, or 0 and an empty name
 * without one.
 */
#include "platform/ui/SEvents.h"

#include "platform/ui/SWindow.h"

namespace SOUI {

EventArgs::EventArgs(SWindow* sender, int id, std::string_view name)
    : sender_(sender),
      id_(id),
      name_(name),
      idFrom_(sender ? sender->GetID() : 0),
      nameFrom_(sender ? sender->GetName() : std::string())
{}

} // namespace SOUI
