#pragma once

#include "platform/core/Messages.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace SOUI {

class SObjectFactoryMgr;
class SSkinObjBase;
class SWindow;

// The one place that turns markup into windows and skins: it looks classes up
// in the application's factories, gathers a window's attributes (the object
// defaults of its class chain, then its style class, then its own, later ones
// winning), hands them to SetAttribute while loading, and builds children.
// Windows, hosts, tab pages, list and combo boxes and the UI definition's
// skin table all build through it.
class SMarkupReader {
public:
    // Parses a fragment of one or more elements; false, logged, when it is
    // not well-formed.
    [[nodiscard]] static bool ParseFragment(std::string_view xml, pugi::xml_document& doc);

    // A new window or skin of a registered markup class, or nullptr (not
    // logged) for an unknown name or without an application.
    [[nodiscard]] static std::unique_ptr<SWindow> NewWindow(std::string_view className);
    [[nodiscard]] static std::unique_ptr<SSkinObjBase> NewSkin(std::string_view className);

    // Builds `wnd` from an element: the gathered attributes above (values
    // resolved through the string table, "tip" also translated in the host's
    // context; an attribute the window does not take is kept as a user
    // attribute), the element's text as window text (resolved and
    // translated), the id of the name in the named-id table when "id" is not
    // set, the children (SWindow::CreateChildFromXml for each element), then
    // OnInitFinished and a layout request.
    static void InitWindow(SWindow& wnd, const pugi::xml_node& node);
    // Creates a window of the element's class as the last child of `parent`
    // and builds it; nullptr, logged, for an unknown class.
    [[nodiscard]] static SWindow* CreateChild(SWindow& parent, const pugi::xml_node& element);
    // Builds a child for each element below `node` through the parent's
    // CreateChildFromXml. False when one was not taken (the others are built).
    [[nodiscard]] static bool CreateChildren(SWindow& parent, const pugi::xml_node& node);
    // Applies the attributes of a style class of the UI definition to `wnd`;
    // false when there is no application or no such class.
    [[nodiscard]] static bool ApplyStyle(SWindow& wnd, std::string_view styleName, bool loading);

    // A skin of the element's class with the element's attributes; an
    // attribute the skin does not take (beside "name") is logged. nullptr,
    // logged, for an unknown class or a skin without a name.
    [[nodiscard]] static std::unique_ptr<SSkinObjBase> CreateSkin(const pugi::xml_node& element,
                                                                  const SObjectFactoryMgr& factories);

    // Calls `item` for each "item" element below `items` with its raw
    // "text", its "icon" and "data" (0 when absent), in order.
    using ItemHandler = std::function<void(std::string_view text, int icon, LPARAM data)>;
    static void ReadItems(const pugi::xml_node& items, const ItemHandler& item);
};

} // namespace SOUI
