#pragma once

#include "platform/ui/SColor.h"
#include "platform/ui/SFont.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SOUI {

class SObjectFactoryMgr;
class SResProvider;
class SSkinObjBase;

// An ordered list of markup attributes.
using AttrList = std::vector<std::pair<std::string, std::string>>;

// The UI definition: default font, string, colour and skin tables, style
// classes and object defaults. It is one XML document:
//
//   <uidef>
//     <font face="宋体" size="12"/>
//     <string src="values:string"/>   (or the table inline as children)
//     <color src="values:color"/>
//     <skin src="values:skin"/>
//     <style> <class name="normalbtn" colorText="#385e8b" .../> ... </style>
//     <objattr> <button class="normalbtn"/> <imgbtn class="linkimage"/> ... </objattr>
//   </uidef>
//
// String and colour tables hold one element per entry, named after the
// entry, with its value in "value" (or as its text): <title value="VELKOR JT6"/>.
// The skin table holds one element per skin, named by its skin class, with
// the skin's "name" and attributes: <imglist name="btn" src="IMG:btn_png" states="3"/>.
class SUiDef {
public:
    SUiDef();
    ~SUiDef();

    // Loads the definition at `address` ("uidef:xml_init"), its tables and
    // skins, creating skins through `factories`. False, logged, when the
    // document is missing; a table or skin that fails is logged and skipped.
    [[nodiscard]] bool Load(const SResProvider& res, const SObjectFactoryMgr& factories, std::string_view address);
    // Loads a skin table document into the skin pool (later names replace
    // earlier ones).
    [[nodiscard]] bool LoadSkinTable(const pugi::xml_node& table, const SObjectFactoryMgr& factories);

    const SFontDesc& DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(const SFontDesc& font) { defaultFont_ = font; }

    // A string, colour, skin or style by name; nullptr or false when absent.
    const std::string* GetString(std::string_view name) const;
    [[nodiscard]] bool GetColor(std::string_view name, SColor& out) const;
    SSkinObjBase* GetSkin(std::string_view name) const;
    const AttrList* GetStyle(std::string_view className) const;
    // Adds a skin to the pool under its name (replacing one of that name).
    void AddSkin(std::unique_ptr<SSkinObjBase> skin);

    // The object defaults of a window class: its own "objattr" entry
    // completed with the attributes of its ancestors' entries that it does
    // not set, the chain following the base class names of the registered
    // factories. A class without an entry of its own uses its base's.
    AttrList ObjectDefaults(std::string_view className, const SObjectFactoryMgr& factories) const;

    // Resolves "@string/name" to the string (other text is returned as is).
    std::string ResolveString(std::string_view value) const;
    // Parses a colour attribute: "@color/name" or a ParseColor notation.
    [[nodiscard]] bool ResolveColor(std::string_view value, SColor& out) const;

private:
    void LoadTable(const pugi::xml_node& node, const SResProvider& res, const SObjectFactoryMgr& factories);

    SFontDesc defaultFont_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, SColor> colors_;
    std::map<std::string, std::unique_ptr<SSkinObjBase>> skins_;
    std::map<std::string, AttrList> styles_;
    std::map<std::string, AttrList> objattr_;
};

} // namespace SOUI
