#pragma once

namespace SOUI {

// What a control is to a screen reader. The backend exposes every control
// with a role other than None (SWindow::GetAccessibleRole) as an accessible
// object; the children of a window without one belong to its nearest
// exposed ancestor (or the host window).
enum class AccessibleRole {
    None,
    PushButton,
    CheckBox,
    RadioButton,
    Slider,
    ComboBox,
    ProgressBar,
    // A tab control: its tabs are items (SWindow::GetAccessibleItemCount),
    // each a page tab; the current page's controls follow them.
    PageTabList,
};

// A control's value and its range.
struct AccessibleValue {
    int min = 0;
    int max = 0;
    int current = 0;
};

} // namespace SOUI
