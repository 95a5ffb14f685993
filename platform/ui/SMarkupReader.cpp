#include "platform/ui/SMarkupReader.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SObjectFactory.h"
#include "platform/ui/SWindow.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <string>

namespace SOUI {

namespace {

// Sets `name` in `list`, replacing an entry of that name (any case).
void SetAttr(AttrList& list, std::string_view name, std::string_view value)
{
    for (auto& [k, v] : list)
        if (EqualsNoCase(k, name)) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

// The attributes of an element with those of its style class and the object
// defaults of its class chain under them.
AttrList GatherAttributes(SApplication* app, const SWindow& wnd, const pugi::xml_node& node)
{
    AttrList attrs;
    if (app)
        attrs = app->UiDef().ObjectDefaults(wnd.GetObjectClass(), app->Factories());
    std::string styleName;
    for (const auto& [k, v] : attrs)
        if (EqualsNoCase(k, "class"))
            styleName = v;
    if (pugi::xml_attribute cls = node.attribute("class"))
        styleName = cls.value();
    if (app && !styleName.empty())
        if (const AttrList* style = app->UiDef().GetStyle(styleName))
            for (const auto& [k, v] : *style)
                SetAttr(attrs, k, v);
    for (pugi::xml_attribute a : node.attributes())
        SetAttr(attrs, a.name(), a.value());
    return attrs;
}

} // namespace

bool SMarkupReader::ParseFragment(std::string_view xml, pugi::xml_document& doc)
{
    pugi::xml_parse_result r =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!r)
        SOUI_LOG_ERROR(std::string("markup is not well-formed: ") + r.description());
    return bool(r);
}

std::unique_ptr<SWindow> SMarkupReader::NewWindow(std::string_view className)
{
    SApplication* app = SApplication::Instance();
    return app ? app->Factories().CreateWindow(className) : nullptr;
}

std::unique_ptr<SSkinObjBase> SMarkupReader::NewSkin(std::string_view className)
{
    SApplication* app = SApplication::Instance();
    return app ? app->Factories().CreateSkin(className) : nullptr;
}

void SMarkupReader::InitWindow(SWindow& wnd, const pugi::xml_node& node)
{
    SApplication* app = SApplication::Instance();
    const SHostWnd* host = wnd.GetHostWnd();
    std::string_view ctx = host ? std::string_view(host->GetTranslationContext()) : std::string_view{};
    for (const auto& [k, v] : GatherAttributes(app, wnd, node)) {
        if (EqualsNoCase(k, "class"))
            continue;
        std::string value = app ? app->UiDef().ResolveString(v) : v;
        if (app && EqualsNoCase(k, "tip"))
            value = app->Translate(ctx, value);
        if (!wnd.SetAttribute(k, value, true))
            wnd.userAttrs_.emplace_back(k, v);
    }
    std::string_view content = text::Trim(node.child_value());
    if (!content.empty()) {
        std::string value = app ? app->UiDef().ResolveString(content) : std::string(content);
        wnd.text_ = app ? app->Translate(ctx, value) : value;
    }
    if (wnd.id_ == 0 && !wnd.name_.empty() && app)
        wnd.id_ = app->NamedIds().IdOf(wnd.name_);
    (void)CreateChildren(wnd, node);
    wnd.OnInitFinished(node);
    wnd.RequestRelayout();
}

SWindow* SMarkupReader::CreateChild(SWindow& parent, const pugi::xml_node& element)
{
    std::unique_ptr<SWindow> child = NewWindow(element.name());
    if (!child) {
        SOUI_LOG_ERROR(std::string("unknown window class in markup: ") + element.name());
        return nullptr;
    }
    SWindow* raw = parent.InsertChild(std::move(child));
    InitWindow(*raw, element);
    return raw;
}

bool SMarkupReader::CreateChildren(SWindow& parent, const pugi::xml_node& node)
{
    bool allTaken = true;
    for (pugi::xml_node e : node.children())
        if (e.type() == pugi::node_element && !parent.CreateChildFromXml(e))
            allTaken = false;
    return allTaken;
}

bool SMarkupReader::ApplyStyle(SWindow& wnd, std::string_view styleName, bool loading)
{
    SApplication* app = SApplication::Instance();
    const AttrList* style = app ? app->UiDef().GetStyle(styleName) : nullptr;
    if (!style)
        return false;
    for (const auto& [k, v] : *style)
        (void)wnd.SetAttribute(k, v, loading);
    return true;
}

std::unique_ptr<SSkinObjBase> SMarkupReader::CreateSkin(const pugi::xml_node& element,
                                                        const SObjectFactoryMgr& factories)
{
    std::unique_ptr<SSkinObjBase> skin = factories.CreateSkin(element.name());
    if (!skin) {
        SOUI_LOG_ERROR(std::string("unknown skin class: ") + element.name());
        return nullptr;
    }
    for (pugi::xml_attribute a : element.attributes())
        if (!skin->SetAttribute(a.name(), a.value(), true) && !EqualsNoCase(a.name(), "name"))
            SOUI_LOG_ERROR(std::string("skin ") + element.attribute("name").value()
                           + ": attribute not taken: " + a.name() + "=" + a.value());
    if (skin->GetName().empty()) {
        SOUI_LOG_ERROR(std::string("skin without a name: ") + element.name());
        return nullptr;
    }
    return skin;
}

void SMarkupReader::ReadItems(const pugi::xml_node& items, const ItemHandler& item)
{
    for (pugi::xml_node e : items.children("item"))
        item(e.attribute("text").as_string(), e.attribute("icon").as_int(0),
             static_cast<LPARAM>(e.attribute("data").as_llong(0)));
}

} // namespace SOUI
