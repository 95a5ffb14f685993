// Shows the program's message box with OK and Cancel, set up as the program
// sets up the toolkit, and exits with the id of the button that closed it
// (1 OK, 2 Cancel).
#include "platform/ui/SMessageBox.h"
#include "tests/app/ShellTestApp.h"

int main()
{
    TestShell();
    return SOUI::SMessageBox(0, "Keep the new volume?", "VELKOR JT6", SOUI::MB_OKCANCEL);
}
