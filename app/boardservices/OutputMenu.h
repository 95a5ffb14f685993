#pragma once

#include "platform/audio/OutputRouting.h"

#include <vector>

class COutputControl;
namespace SOUI {
class SMenu;
}

// The tray menu's items of the output choice ("smenu:menu_tray"): the
// "Output" sub-menu, filled each time the menu opens: its one item from the
// resource ("System default"), then every output of the sound server by its description, the one the
// sounds go to checked; the checked items "Virtual microphone" and the
// overlapping sounds. A chosen output that is gone shows "System default"
// checked, where the sounds go until it returns. UI thread only.
class COutputMenu {
public:
    // Command ids of the tray menu's items (see res/ui/menu/tray.xml).
    static constexpr unsigned kCmdOutput = 6100;
    static constexpr unsigned kCmdVirtualMicrophone = 6101;
    static constexpr unsigned kCmdOverlap = 6102;
    static constexpr unsigned kCmdSystemDefault = 6110;
    // The server's outputs, in its order, from here on.
    static constexpr unsigned kCmdFirstOutput = 6111;
    static constexpr unsigned kMaxOutputs = 89;

    // `control` is borrowed.
    explicit COutputMenu(COutputControl& control) : control_(control) {}

    // Fills and checks the items of a loaded tray menu.
    void Prepare(SOUI::SMenu& menu);
    // A command of the tray menu; true when it was one of these items.
    bool OnCommand(unsigned id);

private:
    COutputControl& control_;
    // The outputs the last prepared menu showed, by their command ids.
    std::vector<libQVAudio::OutputDevice> shown_;
};
