// The UI markup with the program's own controls registered, on Qt's
// offscreen platform: a host window built from the input, laid out, painted,
// clicked, scrolled and destroyed. The input is a <SOUI> element as in the
// layouts of res/ui/layout.
#include "QuietLog.h"
#include "UiPack.h"
#include "controls/RegisterControls.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <memory>

namespace {

// Larger hosts are built and laid out but not painted, to keep the image small.
constexpr int kLargestPainted = 2048;

SOUI::SApplication* app = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    jt6fuzz::SilenceLog();
    static auto made = std::make_unique<SOUI::SApplication>("{5C1E7A58-2D9B-4E43-9F0A-4C3B2F1D6E07}");
    app = made.get();
    if (!app->IsValid())
        std::abort();
    SOUI::RegisterProgramControls(*app);
    app->AddResourcePack(jt6pack_Ui());
    if (!app->LoadUiDef("uidef:xml_init"))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    const pugi::xml_node root = doc.child("SOUI");
    if (!root)
        return 0;
    SOUI::SHostWnd host;
    if (host.CreateFromXml(root) == 0)
        return 0;
    host.UpdateLayout();
    const SOUI::CRect client = host.GetClientRect();
    if (client.Width() > 0 && client.Height() > 0 && client.Width() <= kLargestPainted
        && client.Height() <= kLargestPainted) {
        (void)host.RenderToImage();
        const SOUI::CPoint centre = client.CenterPoint();
        host.InjectMouseMove(centre);
        host.InjectClick(centre);
        host.InjectMouseWheel(centre, -120);
        host.InjectMouseWheel(centre, 240);
        host.InjectMouseLeave();
        (void)host.RenderToImage();
    }
    host.DestroyWindow();
    return 0;
}
