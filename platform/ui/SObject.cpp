/*
 * Ends the attribute chain: a name no derived class took is refused.
 */
#include "platform/ui/SObject.h"

namespace SOUI {

bool SObject::SetAttribute(std::string_view, std::string_view, bool) { return false; }

} // namespace SOUI
