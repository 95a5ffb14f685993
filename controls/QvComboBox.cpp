/*
 * Rebuilds the toolkit's drop-down list with translated item texts, keeping each item's icon and
 * data.
 */
#include "controls/QvComboBox.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"

#include <pugixml.hpp>

namespace SOUI {

std::unique_ptr<SListBox> QvComboBox::CreateListBox(const pugi::xml_node& comboNode)
{
    // The toolkit's list (style, placement, hot tracking, id) with the items
    // put in again as translated texts.
    std::unique_ptr<SListBox> list = SComboBox::CreateListBox(comboNode);
    list->DeleteAll();
    SApplication* app = SApplication::Instance();
    const SHostWnd* host = GetHostWnd();
    const std::string context = host ? host->GetTranslationContext() : std::string();
    for (pugi::xml_node item : comboNode.child("items").children("item")) {
        const std::string text = item.attribute("text").as_string();
        // The text is resolved through the UI definition first, so the resolved string is what
        // gets translated. Without an application the raw attribute text is used.
        list->AddString(app ? app->Translate(context, app->UiDef().ResolveString(text)) : text,
                        item.attribute("icon").as_int(0), static_cast<LPARAM>(item.attribute("data").as_llong(0)));
    }
    // The index refers to the refilled rows, so selection must follow the loop; -1 means no
    // initial selection.
    if (initialSel_ != -1)
        list->SetCurSel(initialSel_);
    return list;
}

} // namespace SOUI
