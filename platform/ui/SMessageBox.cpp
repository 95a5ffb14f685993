#include "platform/ui/SMessageBox.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/STabCtrl.h"
#include "platform/ui/UiLog.h"

#include <pugixml.hpp>

#include <vector>

namespace SOUI {

namespace {

struct ButtonSpec {
    int id;
    // Serves as the attribute name in the template's "buttonText" element.
    const char* textKey;
};

// Icon bits are masked off: 0x24 is MB_YESNO with the question icon and yields yes and no. Unknown
// types get a single OK, so there are one to three buttons, as many as kButtonNames can serve.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "ok"}, {IDCANCEL, "cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "abort"}, {IDRETRY, "retry"}, {IDIGNORE, "ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "yes"}, {IDNO, "no"}, {IDCANCEL, "cancel"}};
    case MB_YESNO: return {{IDYES, "yes"}, {IDNO, "no"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "retry"}, {IDCANCEL, "cancel"}};
    default: return {{IDOK, "ok"}};
    }
}

constexpr const char* kButtonNames[] = {"button1st", "button2nd", "button3rd"};

} // namespace

SMessageBoxImpl::SMessageBoxImpl(std::string_view templateLayout) : SHostDialog(templateLayout) {}

int SMessageBoxImpl::MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    // These must be set before DoModal, because OnInitDialog reads them while the dialog starts.
    text_ = text;
    caption_ = caption;
    type_ = type;
    return DoModal(owner);
}

void SMessageBoxImpl::OnInitDialog()
{
    SApplication* app = SApplication::Instance();
    const std::string& ctx = GetTranslationContext();
    if (SWindow* title = FindChildByName("msgtitle"))
        title->SetWindowText(app->Translate(ctx, caption_));
    if (SWindow* text = FindChildByName("msgtext"))
        text->SetWindowText(app->Translate(ctx, text_));
    SetWindowTitle(app->Translate(ctx, caption_));
    SWindow* icon = FindChildByName("msgicon");
    if (icon && !icon->SetAttribute("display", (type_ & MB_ICONMASK) ? "1" : "0"))
        SOUI_LOG_ERROR("the message box's icon cannot be shown or hidden");

    pugi::xml_document doc;
    pugi::xml_node texts;
    if (app->LoadXmlDoc(doc, GetLayoutName()))
        texts = doc.child("SOUI").child("buttonText");
    const std::vector<ButtonSpec> buttons = ButtonsOf(type_);
    auto* pages = FindChildByName<STabCtrl>("btnSwitch");
    if (!pages)
        return;
    if (!pages->SetCurSel(static_cast<int>(buttons.size()) - 1))
        return;
    STabPage* page = pages->GetItem(pages->GetCurSel());
    if (!page)
        return;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SWindow* button = page->FindChildByName(kButtonNames[i]);
        if (!button)
            continue;
        button->SetID(buttons[i].id);
        button->SetWindowText(app->Translate(ctx, texts.attribute(buttons[i].textKey).as_string()));
        // The type's first button is the default: Return presses it.
        if (i == 0)
            SetFocusWnd(button);
    }
}

bool SMessageBoxImpl::HandleEvent(EventArgs& evt)
{
    if (evt.GetID() == EventCmd::EventID && evt.Sender()) {
        // Matched by name because the ids vary with the type; other events go to the base class.
        for (const char* name : kButtonNames)
            if (evt.NameFrom() == name) {
                EndDialog(evt.IdFrom());
                return true;
            }
    }
    return SHostDialog::HandleEvent(evt);
}

int SMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    SApplication* app = SApplication::Instance();
    if (!app)
        return -1;
    SMessageBoxImpl box(app->GetMessageBoxTemplate());
    return box.MessageBox(owner, text, caption, type);
}

} // namespace SOUI
