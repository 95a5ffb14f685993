#pragma once

namespace SOUI {

class SApplication;

// Makes the program's own controls and skins known to the application's
// object factory registry, so layouts and the skin table can name them.
// Runs right after the application object is created, before resources are
// added and the UI definition is loaded (its skin table already creates
// "vscrollbar" and "newScrollbar" skins). A class already registered under
// the same lower-case name and object type keeps its earlier entry.
// Returns how many entries were added.
int RegisterProgramControls(SApplication& app);

} // namespace SOUI
