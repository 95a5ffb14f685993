// The application object's native side on Qt: the platform choice (X11),
// the display check, the screen's scale, the exit hook for a lost display,
// the font warm-up and the QApplication; the event loop's backend is made on
// it (QtEventLoopBackend.cpp).
#include "platform/ui/INativeApplication.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SFont.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/qt/QtCompositorWatch.h"
#include "platform/ui/qt/QtEventLoopBackend.h"
#include "platform/ui/qt/QtFontWarmUp.h"

#include <QtGui/QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QApplication>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace SOUI {

namespace {

// The one platform this program runs on: X11, also through Xwayland in a
// Wayland session, whatever QT_QPA_PLATFORM asks for. Only the offscreen
// platform of the tests is honoured.
bool AsksForOffscreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strcmp(platform, "offscreen") == 0;
}

// The "Xft.dpi" of the X server's resources (xrdb), the desktop's font
// resolution, from which Qt takes the screen's scale (192 is a scale of 2);
// 0 when they set none.
int XftDpi(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem)
        return 0;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, screen.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return 0;
    const std::string resources(static_cast<const char*>(xcb_get_property_value(reply)),
                                std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    constexpr std::string_view kName = "Xft.dpi:";
    std::size_t at = resources.starts_with(kName) ? 0 : resources.find("\n" + std::string(kName));
    if (at == std::string::npos)
        return 0;
    at = resources.find(':', at) + 1;
    return int(std::strtol(resources.c_str() + at, nullptr, 10));
}

// The scale a GTK desktop gives in GDK_SCALE (a whole factor), handed to Qt
// as its scale factor when nothing Qt reads already scales: no
// QT_SCALE_FACTOR, and an Xft.dpi of 96 or none (desktops that set
// GDK_SCALE often raise Xft.dpi with it).
void TakeGdkScale(int xftDpi)
{
    const char* gdk = std::getenv("GDK_SCALE");
    if (!gdk || std::getenv("QT_SCALE_FACTOR") || xftDpi > 96)
        return;
    char* end = nullptr;
    const long factor = std::strtol(gdk, &end, 10);
    if (end == gdk || *end != '\0' || factor < 2 || factor > 8)
        return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(int(factor)));
}

// Whether the X server can be reached. Qt aborts the process when it cannot,
// so this is checked before Qt starts; *xftDpi is its resources' Xft.dpi.
bool DisplayAvailable(int* xftDpi)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        SOUI_LOG_ERROR("no X display: DISPLAY is not set (an X11 or Xwayland session is needed)");
        return false;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && !xcb_connection_has_error(c);
    *xftDpi = ok ? XftDpi(c) : 0;
    if (c)
        xcb_disconnect(c);
    if (!ok)
        SOUI_LOG_ERROR(std::string("cannot open the X display \"") + display + "\"");
    return ok;
}

void OnProcessExit();

class QtNativeApplication final : public INativeApplication {
public:
    QtNativeApplication(int argc, char** argv)
    {
        args_.push_back(argc > 0 && argv && argv[0] ? argv[0] : const_cast<char*>("velkor-jt6"));
        for (int i = 1; i < argc && argv; ++i)
            args_.push_back(argv[i]);
        argc_ = int(args_.size());
        args_.push_back(nullptr);
        const bool offscreen = AsksForOffscreen();
        int xftDpi = 0;
        valid_ = offscreen || DisplayAvailable(&xftDpi);
        if (!valid_)
            return;
        TakeGdkScale(xftDpi);
        // Loading the font configuration overlaps Qt's start and the loading of the markup.
        fonts_ = std::make_unique<qt::FontWarmUp>();
        if (!offscreen)
            qputenv("QT_QPA_PLATFORM", "xcb");
        qapp_ = std::make_unique<QApplication>(argc_, args_.data());
        QApplication::setQuitOnLastWindowClosed(false);
        if (!offscreen)
            compositor_ = std::make_unique<qt::CompositorWatch>();
        // Registered after the process-wide records were built, so it runs
        // before their destructors when Qt calls exit() on a lost display.
        static const bool hooked = std::atexit(OnProcessExit) == 0;
        if (!hooked)
            SOUI_LOG_ERROR("no exit hook: a lost display ends the process without its close path");
    }

    ~QtNativeApplication() override
    {
        compositor_.reset();
        // Qt's shutdown releases fontconfig's configuration: the warm-up must
        // be done with it first, also when no text was ever measured.
        AwaitFonts();
    }

    bool IsValid() const override { return valid_; }

    std::unique_ptr<IEventLoopBackend> CreateEventLoopBackend(IEventLoopBackend::Client& client) override
    {
        return qt::CreateEventLoopBackend(client);
    }

    void SetDisplayLostHandler(std::function<int()> onLost) override { onDisplayLost_ = std::move(onLost); }

    int DeviceScale() const override
    {
        // Qt has it from QT_SCALE_FACTOR or the screen's Xft.dpi (144 gives 150).
        const QScreen* screen = QGuiApplication::primaryScreen();
        return int(std::lround((screen ? screen->devicePixelRatio() : qapp_->devicePixelRatio()) * 100));
    }

    // Called from exit(): when the X connection is broken this is Qt ending
    // the process from inside its dispatch, and the handler's close path
    // replaces what would follow.
    void OnExit()
    {
        auto* x11 = qapp_ ? qapp_->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection() || !xcb_connection_has_error(x11->connection()))
            return;
        SOUI_LOG_ERROR("the X display went away: closing");
        const int code = onDisplayLost_ ? onDisplayLost_() : 0;
        std::fflush(nullptr);
        std::_Exit(code);
    }

    void AwaitFonts() const
    {
        if (fonts_)
            fonts_->Wait();
    }

    qt::CompositorWatch* Compositor() const { return compositor_.get(); }
    STextExtentCache& TextExtents() { return extents_; }

private:
    std::vector<char*> args_;
    int argc_ = 0;
    bool valid_ = false;
    std::unique_ptr<qt::FontWarmUp> fonts_;
    std::unique_ptr<QApplication> qapp_;
    std::unique_ptr<qt::CompositorWatch> compositor_;
    std::function<int()> onDisplayLost_;
    STextExtentCache extents_;
};

// The exit hook runs the display-lost handler of the application that is
// alive then (none once it is gone: Instance() is nullptr from its teardown on).
void OnProcessExit()
{
    SApplication* app = SApplication::Instance();
    if (auto* native = app ? dynamic_cast<QtNativeApplication*>(&app->GetNative()) : nullptr)
        native->OnExit();
}

} // namespace

std::unique_ptr<INativeApplication> CreateNativeApplication(int argc, char** argv)
{
    return std::make_unique<QtNativeApplication>(argc, argv);
}

void qt::AwaitFontWarmUp()
{
    // The only native side there is: this backend's.
    if (SApplication* app = SApplication::Instance())
        static_cast<const QtNativeApplication&>(app->GetNative()).AwaitFonts();
}

qt::CompositorWatch* qt::TheCompositorWatch()
{
    SApplication* app = SApplication::Instance();
    return app ? static_cast<const QtNativeApplication&>(app->GetNative()).Compositor() : nullptr;
}

STextExtentCache* qt::TextExtents()
{
    SApplication* app = SApplication::Instance();
    return app ? &static_cast<QtNativeApplication&>(app->GetNative()).TextExtents() : nullptr;
}

} // namespace SOUI
