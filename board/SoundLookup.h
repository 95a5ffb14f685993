#pragma once

#include <string>
#include <string_view>

namespace SOUI {
class ITextTranslator;
}

// Finding a built-in sound by what a user or another program calls it.

// The id of the sound `name` names, or 0 when none does. In this order:
// - its id in decimal ("3602");
// - its clip's resource name, in any case ("zcr_gg2", "ZCR_GG2");
// - its caption as the board shows it (Chinese), or as `english` translates
//   that caption ("Embarrass2"), ASCII letters in any case.
// `english` may be null: then captions match only in Chinese.
[[nodiscard]] int FindSoundId(std::string_view name, const SOUI::ITextTranslator* english);

// The caption of `caption` as `english` translates it; empty when there is
// no translation (or no translator).
std::string EnglishCaption(std::string_view caption, const SOUI::ITextTranslator* english);
