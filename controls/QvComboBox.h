#pragma once

#include "platform/ui/SComboBox.h"

namespace SOUI {

// The program's combo box ("qvcombobox"): the toolkit's combo box whose
// drop-down list takes its item texts through the translation of the host
// window's context. The list is a "listbox" styled by the "liststyle"
// child (the name is matched exactly), placed at "0,0,-0,-0" in the
// drop-down, with hot tracking and the id -200, and filled from the "item"
// elements of "items" ("text", "icon" and "data", both 0 by default); the
// "curSel" item is selected. The drop button is drawn in its disabled
// image (state 3) while the combo box is disabled.
class QvComboBox : public SComboBox {
    SOUI_CLASS_NAME(QvComboBox, SComboBox, "qvcombobox");

protected:
    std::unique_ptr<SListBox> CreateListBox(const pugi::xml_node& comboNode) override;
};

} // namespace SOUI
