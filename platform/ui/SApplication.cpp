/*
 * Passes the application's own resource provider and factories to the markup loaders, and
 * translates texts, returning the source text unchanged when no translator is installed or it has
 * no match.
 */
#include "platform/ui/SApplication.h"

#include <pugixml.hpp>

namespace SOUI {

bool SApplication::LoadUiDef(std::string_view address) { return uidef_.Load(resources_, factories_, address); }

bool SApplication::LoadXmlDoc(pugi::xml_document& doc, std::string_view address) const
{
    return resources_.LoadXml(doc, address, "LAYOUT");
}

std::string SApplication::Translate(std::string_view context, std::string_view text) const
{
    std::string out;
    if (translator_ && translator_->Translate(context, text, out))
        return out;
    return std::string(text);
}

} // namespace SOUI
