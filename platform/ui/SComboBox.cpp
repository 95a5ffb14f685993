/*
 * Keeps a single list box and lends it to the popup. While closed, listBox_ owns the list;
 * OnDropDownOpening moves it into the popup's root and listInPopup_ points to it there, and
 * OnDropDownClosed reverses this. The accessors therefore use whichever pointer is set. A click in
 * the list comes back as EventCmd and is passed to the base class as a pick.
 */
#include "platform/ui/SComboBox.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SMarkupReader.h"

#include <pugixml.hpp>

#include <cstring>

namespace SOUI {

SComboBox::SComboBox() = default;

SComboBox::~SComboBox() = default;

std::unique_ptr<SListBox> SComboBox::CreateListBox(const pugi::xml_node& comboNode)
{
    auto list = std::make_unique<SListBox>();
    if (pugi::xml_node style = comboNode.child("liststyle"))
        SMarkupReader::InitWindow(*list, style);
    // Set after the style has been applied, so "liststyle" cannot override the insets, hot
    // tracking or id.
    list->GetLayoutParam().SetInsets(CRect());
    list->SetHotTrack(true);
    list->SetID(kListBoxId);
    SMarkupReader::ReadItems(comboNode.child("items"), [&](std::string_view text, int icon, LPARAM data) {
        list->AddString(controls::ResolveText(text), icon, data);
    });
    if (initialSel_ >= 0)
        (void)list->SetCurSel(initialSel_); // an index out of range selects nothing
    return list;
}

bool SComboBox::CreateChildFromXml(const pugi::xml_node& element)
{
    // The list's markup is read by CreateListBox.
    if (std::strcmp(element.name(), "liststyle") == 0 || std::strcmp(element.name(), "items") == 0)
        return true;
    return SComboBase::CreateChildFromXml(element);
}

void SComboBox::OnInitFinished(const pugi::xml_node& node)
{
    SComboBase::OnInitFinished(node);
    listBox_ = CreateListBox(node);
    // Covers a derived CreateListBox that returns null, so a list exists from here on.
    if (!listBox_)
        listBox_ = std::make_unique<SListBox>();
    AttachList();
}

SListBox* SComboBox::GetListBox()
{
    // Both pointers are checked because listBox_ is empty while the popup holds the list; testing
    // it alone would build a second list.
    if (!listBox_ && !listInPopup_) {
        listBox_ = CreateListBox(pugi::xml_node());
        AttachList();
    }
    return listInPopup_ ? listInPopup_ : listBox_.get();
}

void SComboBox::AttachList()
{
    if (!listBox_)
        return;
    // The subscription belongs to the list and moves with it, so one call per list is enough. The
    // index is read through GetListBox because the list sits in the popup when it is clicked.
    listBox_->SubscribeEvent(EventCmd::EventID, [this](EventArgs&) {
        PickFromDropDown(GetListBox()->GetCurSel());
        return true;
    });
    Invalidate();
}

int SComboBox::GetCurSel() const
{
    // Const methods cannot call GetListBox, which may build the list, so they choose the pointer
    // themselves and report no selection when there is no list yet.
    const SListBox* list = listInPopup_ ? listInPopup_ : listBox_.get();
    return list ? list->GetCurSel() : -1;
}

bool SComboBox::SetCurSel(int index)
{
    if (!GetListBox()->SetCurSel(index))
        return false;
    Invalidate();
    return true;
}

int SComboBox::GetCount() const
{
    const SListBox* list = listInPopup_ ? listInPopup_ : listBox_.get();
    return list ? list->GetCount() : 0;
}

std::string SComboBox::GetLBText(int index) const
{
    const SListBox* list = listInPopup_ ? listInPopup_ : listBox_.get();
    return list ? list->GetText(index) : std::string();
}

LPARAM SComboBox::GetItemData(int index) const
{
    const SListBox* list = listInPopup_ ? listInPopup_ : listBox_.get();
    return list ? list->GetItemData(index) : 0;
}

int SComboBox::InsertItem(int index, std::string_view text, int icon, LPARAM data)
{
    const int at = GetListBox()->AddString(text, icon, data, index);
    Invalidate();
    return at;
}

bool SComboBox::DeleteString(int index)
{
    const bool ok = GetListBox()->DeleteString(index);
    Invalidate();
    return ok;
}

void SComboBox::ResetContent()
{
    GetListBox()->DeleteAll();
    Invalidate();
}

int SComboBox::OnDropDownOpening(SWindow& popupRoot, int width)
{
    GetListBox();
    (void)width;
    // Must be saved before the move below empties listBox_; OnDropDownClosed restores it.
    sel_ = listBox_->GetCurSel();
    listInPopup_ = static_cast<SListBox*>(popupRoot.InsertChild(std::move(listBox_)));
    const CRect& pad = listInPopup_->GetPadding();
    const CRect& margin = listInPopup_->GetMargin();
    // Five items of height 20 with a padding of 1 above and below and no margin want 102; DropDown
    // applies the limit.
    return listInPopup_->GetCount() * listInPopup_->GetItemHeight() + pad.top + pad.bottom + margin.top + margin.bottom;
}

void SComboBox::OnDropDownClosed(SWindow& popupRoot)
{
    if (!listInPopup_)
        return;
    // RemoveChild hands ownership back as an SWindow, so the pointer is released and cast to fit
    // listBox_.
    std::unique_ptr<SWindow> list = popupRoot.RemoveChild(listInPopup_);
    listBox_.reset(static_cast<SListBox*>(list.release()));
    listInPopup_ = nullptr;
    // What the list shows while open is only a proposal until it is picked.
    (void)listBox_->SetCurSel(sel_);
}

} // namespace SOUI
