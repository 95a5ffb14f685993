// The tray icon on QSystemTrayIcon, whose Linux backends are the
// StatusNotifierItem protocol over D-Bus and the XEmbed system tray.
#include "platform/ui/STrayIcon.h"

#include "platform/core/WindowHandles.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/UiLog.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSystemTrayIcon>

namespace SOUI {

namespace {

LPARAM MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return WM_LBUTTONDOWN;
    case QSystemTrayIcon::Context: return WM_RBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick: return WM_MBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    default: return 0;
    }
}

QIcon ToQIcon(const SImage& image)
{
    // SImage holds premultiplied ARGB words, Qt's ARGB32_Premultiplied layout.
    QImage wrapped(reinterpret_cast<const uchar*>(image.Pixels().data()), image.Width(), image.Height(),
                   image.Width() * 4, QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(wrapped.copy()));
}

} // namespace

class STrayIcon::Impl {
public:
    std::unique_ptr<QSystemTrayIcon> icon;
    HWND owner = 0;
    unsigned id = 0;
    UINT callbackMessage = 0;
};

STrayIcon::STrayIcon() : impl_(std::make_unique<Impl>()) {}

STrayIcon::~STrayIcon() { Remove(); }

bool STrayIcon::HostAvailable() { return QApplication::instance() && QSystemTrayIcon::isSystemTrayAvailable(); }

bool STrayIcon::Add(HWND owner, unsigned id, UINT callbackMessage, const SImage& icon, std::string_view tooltip)
{
    SApplication* app = SApplication::Instance();
    if (!app || !app->IsValid() || icon.IsNull())
        return false;
    if (!HostAvailable()) {
        SOUI_LOG_ERROR("the desktop has no notification area; running without a tray icon");
        return false;
    }
    impl_->owner = owner;
    impl_->id = id;
    impl_->callbackMessage = callbackMessage;
    if (!impl_->icon) {
        impl_->icon = std::make_unique<QSystemTrayIcon>();
        Impl* impl = impl_.get();
        QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated,
                         [impl](QSystemTrayIcon::ActivationReason reason) {
                             // A click after the owner is gone has nowhere to go.
                             if (LPARAM mouse = MouseMessageOf(reason))
                                 static_cast<void>(PostMessage(impl->owner, impl->callbackMessage, impl->id, mouse));
                         });
    }
    impl_->icon->setIcon(ToQIcon(icon));
    impl_->icon->setToolTip(QString::fromUtf8(tooltip.data(), qsizetype(tooltip.size())));
    impl_->icon->show();
    return true;
}

void STrayIcon::Remove()
{
    if (!impl_->icon)
        return;
    impl_->icon->hide();
    impl_->icon.reset();
}

bool STrayIcon::IsAdded() const { return impl_->icon && impl_->icon->isVisible(); }

} // namespace SOUI
