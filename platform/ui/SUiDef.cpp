#include "platform/ui/SUiDef.h"

#include "platform/ui/SMarkupReader.h"
#include "platform/ui/SObjectFactory.h"
#include "platform/ui/SResProvider.h"
#include "platform/ui/SSkinObjBase.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <cstring>

namespace SOUI {

namespace {
// Keeps document order; `skip` is matched with exact case, and null skips nothing.
AttrList AttributesOf(const pugi::xml_node& node, const char* skip = nullptr)
{
    AttrList attrs;
    for (pugi::xml_attribute a : node.attributes())
        if (!skip || std::strcmp(a.name(), skip) != 0)
            attrs.emplace_back(a.name(), a.value());
    return attrs;
}

bool HasAttr(const AttrList& list, std::string_view name)
{
    for (const auto& [k, v] : list)
        if (EqualsNoCase(k, name))
            return true;
    return false;
}
} // namespace

SUiDef::SUiDef() { defaultFont_.face = "宋体"; }
// The destructor is defined here because destroying skins_ needs the complete SSkinObjBase, which
// the header only declares.
SUiDef::~SUiDef() = default;

bool SUiDef::Load(const SResProvider& res, const SObjectFactoryMgr& factories, std::string_view address)
{
    pugi::xml_document doc;
    if (!res.LoadXml(doc, address, "UIDEF"))
        return false;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (EqualsNoCase(child.name(), "font")) {
            if (pugi::xml_attribute face = child.attribute("face"))
                defaultFont_.face = face.value();
            int size = 0;
            // A size that does not parse or is not above zero keeps the earlier default.
            if (text::ParseInt(child.attribute("size").value(), size) && size > 0)
                defaultFont_.size = size;
            continue;
        }
        LoadTable(child, res, factories);
    }
    return true;
}

void SUiDef::LoadTable(const pugi::xml_node& node, const SResProvider& res, const SObjectFactoryMgr& factories)
{
    std::string kind = text::ToLower(node.name());
    pugi::xml_document external;
    pugi::xml_node table = node;
    if (pugi::xml_attribute src = node.attribute("src")) {
        if (!res.LoadXml(external, src.value(), "VALUES"))
            return;
        table = external.document_element();
    }
    if (kind == "string") {
        for (pugi::xml_node e : table.children()) {
            if (e.type() != pugi::node_element)
                continue;
            const char* v = e.attribute("value") ? e.attribute("value").value() : e.text().get();
            strings_[e.name()] = v;
        }
    } else if (kind == "color") {
        for (pugi::xml_node e : table.children()) {
            if (e.type() != pugi::node_element)
                continue;
            const char* v = e.attribute("value") ? e.attribute("value").value() : e.text().get();
            SColor c;
            if (ParseColor(v, c))
                colors_[e.name()] = c;
            else
                SOUI_LOG_ERROR(std::string("bad colour in the colour table: ") + e.name() + "=" + v);
        }
    } else if (kind == "skin") {
        (void)LoadSkinTable(table, factories); // each skin that fails is logged and skipped
    } else if (kind == "style") {
        for (pugi::xml_node e : table.children()) {
            if (e.type() != pugi::node_element)
                continue;
            std::string name = e.attribute("name").value();
            if (!name.empty())
                styles_[name] = AttributesOf(e, "name");
        }
    } else if (kind == "objattr") {
        for (pugi::xml_node e : table.children())
            if (e.type() == pugi::node_element)
                objattr_[text::ToLower(e.name())] = AttributesOf(e);
    }
}

bool SUiDef::LoadSkinTable(const pugi::xml_node& table, const SObjectFactoryMgr& factories)
{
    bool allGood = true;
    for (pugi::xml_node e : table.children()) {
        if (e.type() != pugi::node_element)
            continue;
        if (std::unique_ptr<SSkinObjBase> skin = SMarkupReader::CreateSkin(e, factories))
            AddSkin(std::move(skin));
        else
            allGood = false;
    }
    return allGood;
}

void SUiDef::AddSkin(std::unique_ptr<SSkinObjBase> skin)
{
    // The key is taken before the move empties `skin`, which must not be null. The pool owns its
    // skins: a pointer from GetSkin dies when its name is replaced.
    std::string key = text::ToLower(skin->GetName());
    skins_[key] = std::move(skin);
}

const std::string* SUiDef::GetString(std::string_view name) const
{
    // String names are matched with exact case, unlike skins, whose keys are lowered on both
    // sides.
    auto it = strings_.find(std::string(name));
    return it == strings_.end() ? nullptr : &it->second;
}

bool SUiDef::GetColor(std::string_view name, SColor& out) const
{
    auto it = colors_.find(std::string(name));
    if (it == colors_.end())
        return false;
    out = it->second;
    return true;
}

SSkinObjBase* SUiDef::GetSkin(std::string_view name) const
{
    auto it = skins_.find(text::ToLower(text::Trim(name)));
    return it == skins_.end() ? nullptr : it->second.get();
}

const AttrList* SUiDef::GetStyle(std::string_view className) const
{
    auto it = styles_.find(std::string(text::Trim(className)));
    return it == styles_.end() ? nullptr : &it->second;
}

// Walks from the class to its bases and adds only attributes not yet present, so the nearest class
// wins. If class a has x=1 and its base b has x=2 and y=3, the result is x=1, y=3. The walk stops
// before "object", whose entry counts only for that class itself.
AttrList SUiDef::ObjectDefaults(std::string_view className, const SObjectFactoryMgr& factories) const
{
    AttrList result;
    std::string current = text::ToLower(className);
    // The chain is short; the bound only guards against a factory naming itself.
    for (int depth = 0; depth < 32 && !current.empty(); ++depth) {
        if (auto it = objattr_.find(current); it != objattr_.end())
            for (const auto& [k, v] : it->second)
                if (!HasAttr(result, k))
                    result.emplace_back(k, v);
        std::string base = text::ToLower(factories.BaseClassName(current, SObjectType::Window));
        if (base == current || base == "object")
            break;
        current = base;
    }
    return result;
}

std::string SUiDef::ResolveString(std::string_view value) const
{
    constexpr std::string_view prefix = "@string/";
    if (value.starts_with(prefix)) {
        // "@string/title" looks up "title"; a missing entry leaves the raw reference as the text.
        if (const std::string* s = GetString(value.substr(prefix.size())))
            return *s;
        SOUI_LOG_ERROR("string not in the string table: " + std::string(value));
    }
    return std::string(value);
}

bool SUiDef::ResolveColor(std::string_view value, SColor& out) const
{
    constexpr std::string_view prefix = "@color/";
    std::string_view v = text::Trim(value);
    // An unknown "@color/" name fails without trying ParseColor, and `out` is left alone.
    if (v.starts_with(prefix))
        return GetColor(v.substr(prefix.size()), out);
    return ParseColor(v, out);
}

} // namespace SOUI
