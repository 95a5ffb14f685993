#include "controls/QvComboBox.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SMarkupReader.h"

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
    SMarkupReader::ReadItems(comboNode.child("items"), [&](std::string_view text, int icon, LPARAM data) {
        list->AddString(app ? app->Translate(context, app->UiDef().ResolveString(text)) : std::string(text), icon,
                        data);
    });
    if (initialSel_ != -1)
        (void)list->SetCurSel(initialSel_); // an index out of range selects nothing
    return list;
}

} // namespace SOUI
