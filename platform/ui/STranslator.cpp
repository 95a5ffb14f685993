#include "platform/ui/STranslator.h"

#include "platform/ui/UiLog.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace SOUI {

bool STranslator::Load(const pugi::xml_node& language)
{
    if (!language || std::strcmp(language.name(), "language") != 0) {
        SOUI_LOG_ERROR("a translation must be a \"language\" element");
        return false;
    }
    name_ = language.attribute("name").as_string();
    guid_ = language.attribute("guid").as_string();
    // Only reached for a valid element, so a failed Load keeps the old table.
    contexts_.clear();
    for (pugi::xml_node context : language.children("context")) {
        auto& messages = contexts_[context.attribute("name").as_string()];
        for (pugi::xml_node message : context.children("message")) {
            const char* source = message.child_value("source");
            // A missing translation is stored as an empty string, which Translate still reports as
            // found.
            if (*source != '\0')
                messages[source] = message.child_value("translation");
        }
    }
    return true;
}

bool STranslator::Translate(std::string_view context, std::string_view source, std::string& out) const
{
    for (std::string_view ctx : {context, std::string_view()}) {
        auto c = contexts_.find(ctx);
        if (c == contexts_.end())
            continue;
        auto m = c->second.find(source);
        if (m != c->second.end()) {
            out = m->second;
            return true;
        }
        // An empty context was already the unnamed one, so a second pass would repeat it.
        if (ctx.empty())
            break;
    }
    return false;
}

STranslator* STranslatorMgr::InstallTranslator(std::unique_ptr<STranslator> translator)
{
    if (!translator)
        return nullptr;
    (void)UninstallTranslator(translator->GetName()); // one of that name, if any
    translators_.push_back(std::move(translator));
    return translators_.back().get();
}

bool STranslatorMgr::UninstallTranslator(std::string_view name)
{
    auto it =
        std::find_if(translators_.begin(), translators_.end(), [&](const auto& t) { return t->GetName() == name; });
    if (it == translators_.end())
        return false;
    if (current_ == it->get())
        current_ = nullptr;
    translators_.erase(it);
    return true;
}

bool STranslatorMgr::SetLanguage(std::string_view name)
{
    for (const auto& t : translators_)
        if (t->GetName() == name) {
            current_ = t.get();
            return true;
        }
    return false;
}

bool STranslatorMgr::Translate(std::string_view context, std::string_view source, std::string& out) const
{
    return current_ && current_->Translate(context, source, out);
}

} // namespace SOUI
