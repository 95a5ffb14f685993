#pragma once

#include "platform/ui/SComboBase.h"
#include "platform/ui/SListBox.h"

#include <memory>

namespace pugi {
class xml_node;
}

namespace SOUI {

// A combo box whose drop-down is a list box ("combobox").
//
// Markup children: "liststyle" (attributes and children of the drop-down
// list box) and "items" with "item" elements ("text", "icon", "data").
// The list is built once, when the combo box is built from markup (or on
// first use), and lives on between drop-downs.
class SComboBox : public SComboBase {
    SOUI_CLASS_NAME(SComboBox, SComboBase, "combobox");

public:
    // The id the drop-down list box carries.
    static constexpr int kListBoxId = -200;

    SComboBox();
    ~SComboBox() override;

    int GetCurSel() const override;
    [[nodiscard]] bool SetCurSel(int index) override;
    int GetCount() const override;
    std::string GetLBText(int index) const override;

    int InsertItem(int index, std::string_view text, int icon = 0, LPARAM data = 0);
    int AddString(std::string_view text, int icon = 0, LPARAM data = 0) { return InsertItem(-1, text, icon, data); }
    [[nodiscard]] bool DeleteString(int index);
    void ResetContent();
    LPARAM GetItemData(int index) const;
    // The drop-down list (made on first use when markup did not build it).
    SListBox* GetListBox();

protected:
    // Builds the drop-down list from the combo's markup element: a list box
    // styled by "liststyle" and filled from "items", with the initial
    // selection. Derived combos build their lists their own way.
    virtual std::unique_ptr<SListBox> CreateListBox(const pugi::xml_node& comboNode);

    void OnInitFinished(const pugi::xml_node& node) override;
    bool CreateChildFromXml(const pugi::xml_node& element) override;
    int OnDropDownOpening(SWindow& popupRoot, int width) override;
    void OnDropDownClosed(SWindow& popupRoot) override;

private:
    // Watches the list's events so a click on an item picks it.
    void AttachList();

    std::unique_ptr<SListBox> listBox_;
    // Where the list is while the drop-down shows it (owned by the popup).
    SListBox* listInPopup_ = nullptr;
    // The selection when the drop-down opened.
    int sel_ = -1;
};

} // namespace SOUI
