#pragma once

#include "platform/ui/SApplication.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace SOUI {

// One translation, made from a "language" element:
//
//   <language name="en" guid="{...}">
//     <context name="...">            (a context without a name serves all)
//       <message><source>确定</source><translation>OK</translation></message>
//     </context>
//   </language>
//
// A text is translated when it equals a source exactly, in the window's
// context or else in the unnamed context; any other text has no translation.
class STranslator {
public:
    // Reads the element; false (logged) when it is not a "language" element.
    [[nodiscard]] bool Load(const pugi::xml_node& language);
    const std::string& GetName() const { return name_; }
    const std::string& GetGuid() const { return guid_; }
    [[nodiscard]] bool Translate(std::string_view context, std::string_view source, std::string& out) const;

private:
    std::string name_;
    std::string guid_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> contexts_;
};

// The translators of the process: holds the installed translations and
// translates through the current one. Install it on the application with
// SApplication::SetTranslator.
class STranslatorMgr : public ITextTranslator {
public:
    // Adds a translator (one of the same name is replaced) and returns it.
    STranslator* InstallTranslator(std::unique_ptr<STranslator> translator);
    [[nodiscard]] bool UninstallTranslator(std::string_view name);
    // Makes the translator of that name current; false when there is none.
    [[nodiscard]] bool SetLanguage(std::string_view name);
    const STranslator* Current() const { return current_; }

    [[nodiscard]] bool Translate(std::string_view context, std::string_view source, std::string& out) const override;

private:
    std::vector<std::unique_ptr<STranslator>> translators_;
    const STranslator* current_ = nullptr;
};

} // namespace SOUI
