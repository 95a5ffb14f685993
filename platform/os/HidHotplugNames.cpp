/*
 * Maps each known node to its full interface name: enumeration and add events fill the map, and a
 * removal takes its entry out, so a second removal of the same node reports nothing.
 */
#include "platform/os/HidHotplug.h"

#include "platform/os/HidInterfacePath.h"

namespace jt6os {

void HidHotplugNames::Remember(std::string_view node, uint16_t vendorId, uint16_t productId)
{
    // Node names are reused, so a later device must replace the ids stored for its node; a plain
    // insert would keep the old ones.
    if (!node.empty())
        names_.insert_or_assign(std::string(node), MakeHidInterfacePath(node, vendorId, productId));
}

bool HidHotplugNames::OnAdd(std::string_view node, std::string_view hidIdProperty, HidDeviceBroadcast& out)
{
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    if (node.empty() || !ParseHidIdProperty(hidIdProperty, vendorId, productId))
        return false;
    Remember(node, vendorId, productId);
    out.deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    out.name = names_.find(node)->second;
    return true;
}

bool HidHotplugNames::OnRemove(std::string_view node, HidDeviceBroadcast& out)
{
    const auto found = names_.find(node);
    if (found == names_.end())
        return false;
    out.deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    out.name = std::move(found->second);
    names_.erase(found);
    return true;
}

} // namespace jt6os
