// Writes docs screenshots of a menu with an open sub-menu and of a message
// box, drawn from the test templates: ui_screenshots <output folder>. Run it
// under the test stack's X server.
#include "platform/ui/SMenu.h"
#include "platform/ui/SMessageBox.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "Toolkit2TestPack.h"

#include "tests/support/ImageConversion.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>
#include <string>

using namespace SOUI;
using jt6test::ToQImage;

// The exit code is 2 without a folder argument, 1 when the menu does not load or an image is not
// saved, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screenshots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    SApplication& app = uitest::App();
    app.AddResourcePack(jt6pack_Toolkit2Test());
    uitest::AddSolidSkin("t_arrow", CSize(8, 26), 2, {0xFF385E8Bu, 0xFFFFFFFFu});
    uitest::AddSolidSkin("t_item", CSize(20, 26), 2, {0x00000000u, 0xFF3A7BD5u});
    uitest::AddSolidSkin("t_nc", CSize(16, 14), 1, {0xFFF4F6F9u});
    auto owner = uitest::MakeHost(R"(<SOUI width="200" height="100"><root/></SOUI>)");
    owner->ShowWindow(SW_SHOWNORMAL);

    bool ok = true;
    SMenu menu;
    if (!menu.LoadMenu("smenu:menu_test"))
        return 1;
    uitest::LoopScript script;
    // Posted before TrackPopupMenu, which blocks while the menu is open: the script runs from the
    // menu's own message loop, when its windows exist.
    script.Post(owner->GetHwnd(), [&] {
        SHostWnd* top = app.HostFromHandle(menu.GetMenuWindow(0));
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_RIGHT);
        SHostWnd* sub = app.HostFromHandle(menu.GetMenuWindow(1));
        sub->InjectKeyDown(VK_DOWN);
        const CRect a = top->GetWindowRect();
        const CRect b = sub->GetWindowRect();
        // The canvas spans both windows in screen coordinates, so subtracting its corner places
        // each image; the leftmost window lands at x 0.
        const CRect all = a.Union(b);
        QImage shot(all.Width(), all.Height(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        QPainter p(&shot);
        p.drawImage(a.left - all.left, a.top - all.top, ToQImage(top->RenderToImage()));
        p.drawImage(b.left - all.left, b.top - all.top, ToQImage(sub->RenderToImage()));
        // Painting has to end before the image is saved.
        p.end();
        ok = shot.save(QString::fromStdString(folder + "/menu.png")) && ok;
        // One Escape for each open level, sub-menu first, so that TrackPopupMenu can return.
        top->InjectKeyDown(VK_ESCAPE);
        top->InjectKeyDown(VK_ESCAPE);
    });
    menu.TrackPopupMenu(0, 100, 100, owner->GetHwnd());

    SMessageBoxImpl box("LAYOUT:XML_MSGBOX");
    script.Post(owner->GetHwnd(), [&] {
        // The save stands left of && so that it runs even after a failed menu image, while ok
        // still remembers that failure.
        ok = ToQImage(box.RenderToImage()).save(QString::fromStdString(folder + "/msgbox.png")) && ok;
        // Ends the modal loop that MessageBox runs below.
        box.EndDialog(IDOK);
    });
    box.MessageBox(owner->GetHwnd(), "The playback device is invalid!", "Prompt", MB_OK);
    return ok ? 0 : 1;
}
