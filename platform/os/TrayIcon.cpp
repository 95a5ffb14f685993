// The tray icon on QSystemTrayIcon, whose Linux backends are the
// StatusNotifierItem protocol over D-Bus and the XEmbed system tray.
#include "platform/os/TrayIcon.h"

#include "platform/os/OsLog.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SWindowHandles.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSystemTrayIcon>

namespace jt6os {

namespace {

// 0 stands for reasons with no mouse message; the click handler then posts nothing.
SOUI::LPARAM MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return SOUI::WM_LBUTTONDOWN;
    case QSystemTrayIcon::Context: return SOUI::WM_RBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick: return SOUI::WM_MBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick: return SOUI::WM_LBUTTONDBLCLK;
    default: return 0;
    }
}

QIcon ToQIcon(const SOUI::SImage& image)
{
    // SImage holds premultiplied ARGB words, Qt's ARGB32_Premultiplied layout.
    QImage wrapped(reinterpret_cast<const uchar*>(image.Pixels().data()), image.Width(), image.Height(),
                   image.Width() * 4, QImage::Format_ARGB32_Premultiplied);
    // The wrapped image only borrows the SImage's pixels; copy() makes the data independent of
    // their lifetime.
    return QIcon(QPixmap::fromImage(wrapped.copy()));
}

} // namespace

// Holds what the click handler needs to post a message; it reads these fields at click time,
// through a pointer to this object.
class TrayIcon::Impl {
public:
    std::unique_ptr<QSystemTrayIcon> icon;
    SOUI::HWND owner = 0;
    unsigned id = 0;
    SOUI::UINT callbackMessage = 0;
};

TrayIcon::TrayIcon() : impl_(std::make_unique<Impl>()) {}

// Destroys the icon while Impl still exists, as the connected lambda uses a pointer to it.
TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::HostAvailable() { return QApplication::instance() && QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::Add(SOUI::HWND owner, unsigned id, SOUI::UINT callbackMessage, const SOUI::SImage& icon,
                   std::string_view tooltip)
{
    SOUI::SApplication* app = SOUI::SApplication::Instance();
    // This test and the next come before the fields are touched, so a refused call leaves an
    // existing icon and its message routing as they were.
    if (!app || !app->IsValid() || icon.IsNull())
        return false;
    if (!HostAvailable()) {
        JT6_OS_ERROR("the desktop has no notification area; running without a tray icon");
        return false;
    }
    impl_->owner = owner;
    impl_->id = id;
    impl_->callbackMessage = callbackMessage;
    // Later calls reuse the icon and its connection; connecting again would post each click twice.
    // The fields set above take effect without reconnecting.
    if (!impl_->icon) {
        impl_->icon = std::make_unique<QSystemTrayIcon>();
        Impl* impl = impl_.get();
        QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated,
                         [impl](QSystemTrayIcon::ActivationReason reason) {
                             if (SOUI::LPARAM mouse = MouseMessageOf(reason))
                                 SOUI::PostMessage(impl->owner, impl->callbackMessage, impl->id, mouse);
                         });
    }
    impl_->icon->setIcon(ToQIcon(icon));
    impl_->icon->setToolTip(QString::fromUtf8(tooltip.data(), qsizetype(tooltip.size())));
    impl_->icon->show();
    return true;
}

void TrayIcon::Remove()
{
    if (!impl_->icon)
        return;
    impl_->icon->hide();
    // Deleting the icon also ends its connection, so the next Add builds both anew.
    impl_->icon.reset();
}

bool TrayIcon::IsAdded() const { return impl_->icon && impl_->icon->isVisible(); }

} // namespace jt6os
