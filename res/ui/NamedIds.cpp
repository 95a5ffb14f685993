#include "res/ui/NamedIds.h"

namespace jt6res {

namespace {

// Keep sorted by strcmp: upper case before '_' before lower case.
constexpr NamedId kNamedIds[] = {
    {"_name_start", 65535},
    {"btnCancel", 65546},
    {"btnOK", 1},
    {"btnSwitch", 65551},
    {"btn_close", 65536},
    {"btn_mood_stop", 5101},
    {"button1st", 65552},
    {"button2nd", 65553},
    {"button3rd", 65554},
    {"chk_enable_hotkey", 5102},
    {"mood_animal", 65543},
    {"mood_effect", 65557},
    {"mood_favorite", 65540},
    {"mood_hotkey", 65539},
    {"mood_human", 65542},
    {"mood_mine", 65559},
    {"mood_zonghe", 65541},
    {"moodwnd", 65537},
    {"moodwndtab", 65538},
    {"msgicon", 65549},
    {"msgtext", 65550},
    {"msgtitle", 65548},
    {"progress_mood_play", 65544},
    {"slider_mood_volume", 3325},
    {"txt_hotkey_hint", 65558},
    {"txt_hotkey_input", 65556},
    {"txt_input", 65547},
    {"txt_tip", 65555},
    {"txt_title", 65545},
};

} // namespace

std::span<const NamedId> NamedIds() { return kNamedIds; }

} // namespace jt6res
