#include "platform/ui/qt/QtKeyMap.h"

#include "platform/core/Messages.h"

namespace SOUI::qt {

namespace {
// Several Qt keys may share one code, as Key_Semicolon and Key_Colon both give VK_OEM_1, so the
// table cannot be read backwards.
struct KeyPair {
    int qt;
    unsigned vk;
};

// Keys whose code does not depend on the keypad flag.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    // Punctuation, with the shifted symbol of a US layout on the same key.
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of a US layout.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};
} // namespace

unsigned VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    // This has to come before the general rules: Key_7 gives VK_NUMPAD0 + 7 with the keypad flag
    // but '7' without it, and Key_Plus gives VK_ADD instead of VK_OEM_PLUS. Keypad keys not
    // listed, such as Enter or the arrows, fall through to the rules below.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + unsigned(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    // Qt reports the same key for upper and lower case, and the code is the capital letter: Key_C
    // gives 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + unsigned(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + unsigned(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + unsigned(key - Qt::Key_F1);
    // Shift+8 on a US layout. The keypad asterisk has already returned VK_MULTIPLY.
    if (key == Qt::Key_Asterisk)
        return '8';
    for (const KeyPair& p : kKeys)
        if (p.qt == key)
            return p.vk;
    // Callers must treat 0 as no key; the widget's keyPressEvent sends no message for it.
    return 0;
}

// Each flag is mapped independently, so Ctrl+Shift gives MOD_CONTROL | MOD_SHIFT. Other flags,
// such as the keypad one, are ignored.
unsigned ModifiersFromQt(Qt::KeyboardModifiers modifiers)
{
    unsigned m = 0;
    if (modifiers & Qt::AltModifier)
        m |= MOD_ALT;
    if (modifiers & Qt::ControlModifier)
        m |= MOD_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        m |= MOD_SHIFT;
    if (modifiers & Qt::MetaModifier)
        m |= MOD_WIN;
    return m;
}

} // namespace SOUI::qt
