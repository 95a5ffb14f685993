/*
 * Turns a virtual-key code and modifier flags into text for display. TranslateAccelKey writes the
 * modifier prefixes and appends the result of GetAccelKeyName, which tries fixed names, then the
 * ranges whose text can be computed, then the punctuation keys. Only that last step depends on the
 * application object, through its optional keyboard lookup.
 */
#include "platform/ui/SAccelerator.h"

#include "platform/ui/SApplication.h"

#include <string_view>

namespace SOUI {

char32_t UsLayoutKeyChar(UINT vk)
{
    switch (vk) {
    case VK_OEM_1: return U';';
    case VK_OEM_PLUS: return U'=';
    case VK_OEM_COMMA: return U',';
    case VK_OEM_MINUS: return U'-';
    case VK_OEM_PERIOD: return U'.';
    case VK_OEM_2: return U'/';
    case VK_OEM_3: return U'`';
    case VK_OEM_4: return U'[';
    case VK_OEM_5: return U'\\';
    case VK_OEM_6: return U']';
    case VK_OEM_7: return U'\'';
    default: return 0;
    }
}

std::string GetAccelKeyName(UINT vk)
{
    switch (vk) {
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "ESC";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PageUp";
    case VK_NEXT: return "PageDown";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_PRINT: return "Print";
    case VK_INSERT: return "Insert";
    case VK_DELETE: return "Delete";
    case VK_MULTIPLY: return "Num *";
    case VK_ADD: return "Num +";
    case VK_DECIMAL: return "Num Del";
    default: break;
    }
    // The virtual-key codes of digits and capital letters equal their ASCII codes, so the cast
    // gives the character itself.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return "Num " + std::to_string(vk - VK_NUMPAD0);
    // The F keys have consecutive codes: VK_F1 + 4 gives "F5".
    if (vk >= VK_F1 && vk <= VK_F12)
        return "F" + std::to_string(vk - VK_F1 + 1);

    // An installed lookup replaces the US table entirely. When it returns 0 there is no second try
    // with the US layout, and the key has no name.
    char32_t c = 0;
    SApplication* app = SApplication::Instance();
    if (app && app->GetKeyCharLookup())
        c = app->GetKeyCharLookup()(vk);
    else
        c = UsLayoutKeyChar(vk);
    // Every character in this set is ASCII, which is what makes the narrowing cast to char below
    // lossless. A layout character outside the set yields an empty name.
    constexpr std::u32string_view kShown = U"',-./;=[\\]`";
    if (c != 0 && kShown.find(c) != std::u32string_view::npos)
        return std::string(1, static_cast<char>(c));
    return {};
}

std::string TranslateAccelKey(UINT vk, UINT modifiers)
{
    std::string text;
    if (modifiers & MOD_CONTROL)
        text += "Ctrl+";
    if (modifiers & MOD_SHIFT)
        text += "Shift+";
    if (modifiers & MOD_ALT)
        text += "Alt+";
    return text + GetAccelKeyName(vk);
}

} // namespace SOUI
