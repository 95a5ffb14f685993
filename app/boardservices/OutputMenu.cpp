/*
 * Turns the output choice into tray menu items, and menu commands back into changes of the choice.
 * Prepare keeps the list of outputs it showed, and OnCommand finds an output by its position in
 * that list, so an output can be picked only after Prepare has run.
 */
#include "app/boardservices/OutputMenu.h"

#include "app/boardservices/OutputControl.h"
#include "platform/ui/SMenu.h"

#include <algorithm>

void COutputMenu::Prepare(SOUI::SMenu& menu)
{
    const SOUI::SMenu::Item* output = menu.FindItem(static_cast<int>(kCmdOutput));
    if (!output)
        return;
    shown_ = control_.Outputs();
    // Keeps the output ids within 6111 to 6199.
    if (shown_.size() > kMaxOutputs)
        shown_.resize(kMaxOutputs);
    const std::string& chosen = control_.Output();
    const bool present =
        std::any_of(shown_.begin(), shown_.end(), [&](const libQVAudio::OutputDevice& d) { return d.name == chosen; });

    // The resource's "System default" gives the look of every item.
    SOUI::SMenu::Item item;
    item.id = static_cast<int>(kCmdSystemDefault);
    if (const SOUI::SMenu::Item* fixed = menu.FindItem(item.id))
        item = *fixed;
    std::vector<SOUI::SMenu::Item> items;
    // A chosen output that is not listed checks the default here, but the stored choice is not
    // touched.
    item.checked = chosen.empty() || !present;
    items.push_back(item);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        item.id = static_cast<int>(kCmdFirstOutput + i);
        item.text = shown_[i].description.empty() ? shown_[i].name : shown_[i].description;
        item.checked = !chosen.empty() && shown_[i].name == chosen;
        items.push_back(item);
    }
    (void)menu.SetSubItems(static_cast<int>(kCmdOutput), std::move(items));
    (void)menu.SetChecked(static_cast<int>(kCmdVirtualMicrophone), control_.VirtualMicrophone());
    (void)menu.SetChecked(static_cast<int>(kCmdOverlap), control_.Overlap());
}

bool COutputMenu::OnCommand(unsigned id)
{
    if (id == kCmdSystemDefault) {
        control_.SetOutput({});
    } else if (id >= kCmdFirstOutput && id < kCmdFirstOutput + shown_.size()) {
        // Id 6113 is shown_[2]; its name is stored, not the description the menu may show.
        control_.SetOutput(shown_[id - kCmdFirstOutput].name);
    } else if (id == kCmdVirtualMicrophone) {
        // A refusal is logged; the item stays as it was.
        (void)control_.SetVirtualMicrophone(!control_.VirtualMicrophone());
    } else if (id == kCmdOverlap) {
        control_.SetOverlap(!control_.Overlap());
    } else {
        // Tells the caller to offer the command elsewhere; an output id past the end of the list
        // ends here too.
        return false;
    }
    return true;
}
