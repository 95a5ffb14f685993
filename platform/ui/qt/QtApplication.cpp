// The application object's native side on Qt: the display check, the font
// warm-up and the QApplication; the event loop's backend is made on it
// (QtEventLoopBackend.cpp).
#include "platform/ui/INativeApplication.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SFont.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/qt/QtEventLoopBackend.h"
#include "platform/ui/qt/QtFontWarmUp.h"

#include <QtWidgets/QApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace SOUI {

namespace {

// Whether Qt will be able to open its display. Qt aborts the process when
// the X server cannot be reached, so this is checked before Qt starts.
bool DisplayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool ok = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return ok;
}

class QtNativeApplication final : public INativeApplication {
public:
    QtNativeApplication(int argc, char** argv)
    {
        args_.push_back(argc > 0 && argv && argv[0] ? argv[0] : const_cast<char*>("velkor-jt6"));
        for (int i = 1; i < argc && argv; ++i)
            args_.push_back(argv[i]);
        argc_ = int(args_.size());
        args_.push_back(nullptr);
        valid_ = DisplayAvailable();
        if (!valid_) {
            SOUI_LOG_ERROR("no display can be opened");
            return;
        }
        // Loading the font configuration overlaps Qt's start and the loading of the markup.
        fonts_ = std::make_unique<qt::FontWarmUp>();
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        qapp_ = std::make_unique<QApplication>(argc_, args_.data());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    ~QtNativeApplication() override
    {
        // Qt's shutdown releases fontconfig's configuration: the warm-up must
        // be done with it first, also when no text was ever measured.
        AwaitFonts();
    }

    bool IsValid() const override { return valid_; }

    std::unique_ptr<IEventLoopBackend> CreateEventLoopBackend(IEventLoopBackend::Client& client) override
    {
        return qt::CreateEventLoopBackend(client);
    }

    void AwaitFonts() const
    {
        if (fonts_)
            fonts_->Wait();
    }

    STextExtentCache& TextExtents() { return extents_; }

private:
    std::vector<char*> args_;
    int argc_ = 0;
    bool valid_ = false;
    std::unique_ptr<qt::FontWarmUp> fonts_;
    std::unique_ptr<QApplication> qapp_;
    STextExtentCache extents_;
};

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

STextExtentCache* qt::TextExtents()
{
    SApplication* app = SApplication::Instance();
    return app ? &static_cast<QtNativeApplication&>(app->GetNative()).TextExtents() : nullptr;
}

} // namespace SOUI
