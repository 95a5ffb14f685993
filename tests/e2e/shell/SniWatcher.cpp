/*
 * Plays the tray watcher of a desktop for a test and lets the test block on what tray icons do.
 * Bus calls reach WatcherObject on a private thread; it answers them, appends registrations to
 * WatcherLog and queues a watch for the exit of the registering service. The test thread sleeps on
 * the log's condition variable in waitForItem and waitForItemGone, so the mutex in the log guards
 * the data the two threads share. Impl ties the lifetimes together: it starts the thread and moves
 * the object there before publishing it, and takes these steps back in the opposite direction on
 * destruction.
 */
#include "tests/e2e/shell/SniWatcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusServiceWatcher>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

constexpr const char* kService = "org.kde.StatusNotifierWatcher";
constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";

// Everything the watcher saw, shared with the test thread.
struct WatcherLog {
    // Guards items, taken and gone. It is not recursive, so code that holds it must not call
    // WatcherObject::property for the item list, which locks it again.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> items;
    // Index of the first item not yet handed to the test. Items are only appended, so it stays
    // valid: with two registered and taken at 1, the next wait returns items[1] at once.
    std::size_t taken = 0;
    // Names are only added here, so a wait that begins after the service has exited still succeeds
    // immediately.
    std::set<std::string> gone;
};

class WatcherObject final : public QDBusVirtualObject {
public:
    WatcherObject(WatcherLog& log, QDBusConnection connection) : log_(log), connection_(connection) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierHostRegistered\"/>"
            "</interface>");
    }

    // A virtual object gets the raw calls for its path, so the standard Properties interface has
    // to be answered here by hand. Returning false makes QtDBus send the caller an error reply;
    // true means a reply has been sent here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            if (member == QLatin1String("Get") && message.arguments().size() == 2) {
                // Get carries the interface name first and the property name second, hence index
                // 1. Its reply must have the D-Bus type variant, which the QDBusVariant wrapper
                // gives; a bare value would go out as its own type.
                connection.send(message.createReply(
                    QVariant::fromValue(QDBusVariant(property(message.arguments()[1].toString())))));
                return true;
            }
            if (member == QLatin1String("GetAll")) {
                QVariantMap all;
                for (const char* name :
                     {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                    all.insert(QLatin1String(name), property(QLatin1String(name)));
                connection.send(message.createReply(all));
                return true;
            }
            return false;
        }
        if (member == QLatin1String("RegisterStatusNotifierItem") && !message.arguments().isEmpty()) {
            QString service = message.arguments()[0].toString();
            // An item may name its object path instead; then its sender is the service.
            if (service.startsWith(QLatin1Char('/')))
                service = message.service();
            // Queued for later on this object's thread, so the registration is recorded and
            // answered without waiting for it.
            watchForExit(service);
            {
                // The inner scope releases the mutex before the notification, so the woken test
                // thread can take it straight away.
                std::lock_guard lock(log_.mutex);
                log_.items.push_back(service.toStdString());
            }
            log_.changed.notify_all();
            connection.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QVariant property(const QString& name) const
    {
        if (name == QLatin1String("IsStatusNotifierHostRegistered"))
            return true;
        if (name == QLatin1String("ProtocolVersion"))
            return 0;
        // The list is built under the lock because the test thread uses the same log; the copy is
        // then sent without holding it.
        std::lock_guard lock(log_.mutex);
        QStringList items;
        for (const std::string& item : log_.items)
            items << QString::fromStdString(item);
        return items;
    }

    void watchForExit(const QString& service)
    {
        // Created on the watcher's thread, where its signal is delivered.
        QMetaObject::invokeMethod(
            this,
            [this, service] {
                auto* exitWatch =
                    new QDBusServiceWatcher(service, connection_, QDBusServiceWatcher::WatchForUnregistration, this);
                // The service watcher is a child of this object, so it is deleted with it and the
                // captured pointer does not outlive its target. Registering one service twice
                // makes two watchers, which does no harm since gone is a set.
                QObject::connect(exitWatch, &QDBusServiceWatcher::serviceUnregistered, [this](const QString& name) {
                    {
                        std::lock_guard lock(log_.mutex);
                        log_.gone.insert(name.toStdString());
                    }
                    log_.changed.notify_all();
                });
            },
            Qt::QueuedConnection);
    }

    // Borrowed from Impl, which must delete this object before its log goes.
    WatcherLog& log_;
    QDBusConnection connection_;
};

} // namespace

class SniWatcher::Impl {
public:
    // A named connection of its own keeps the watcher apart from the shared session connection
    // that callItem blocks on. The same name is used again to disconnect, so two watchers alive in
    // one process would share a single connection.
    Impl() : connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("jt6-sni-watcher")))
    {
        thread.start();
        object = new WatcherObject(log, connection);
        // Moved before it is registered, so no bus call can be handled on the test thread. An
        // object with a parent cannot be moved, which is why it is created without one and deleted
        // by hand.
        object->moveToThread(&thread);
        // The object goes up before the name, so a program that sees the name appear finds the
        // object behind it. If the object cannot be registered, the name is not requested at all.
        registered = connection.registerVirtualObject(QLatin1String(kPath), object)
                     && connection.registerService(QLatin1String(kService));
    }
    ~Impl()
    {
        // Name and object are withdrawn first, so new calls stop arriving before the object is
        // deleted.
        connection.unregisterService(QLatin1String(kService));
        connection.unregisterObject(QLatin1String(kPath));
        // The object and its child watchers belong to the private thread and must be deleted
        // there. The blocking call needs the event loop still running, so it comes before quit(),
        // and it would deadlock if this destructor ran on that same thread.
        QMetaObject::invokeMethod(
            object, [this] { delete object; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("jt6-sni-watcher"));
    }

    QDBusConnection connection;
    QThread thread;
    WatcherLog log;
    WatcherObject* object = nullptr;
    bool registered = false;
};

SniWatcher::SniWatcher() : impl_(std::make_unique<Impl>()) {}
SniWatcher::~SniWatcher() = default;

bool SniWatcher::ok() const { return impl_->registered; }

std::string SniWatcher::waitForItem(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(impl_->log.mutex);
    WatcherLog& log = impl_->log;
    // The predicate is tested before sleeping, so an item that registered earlier is returned
    // without a wait. On time-out taken is unchanged, and a late item goes to the next call.
    if (!log.changed.wait_for(lock, timeout, [&] { return log.items.size() > log.taken; }))
        return {};
    return log.items[log.taken++];
}

bool SniWatcher::waitForItemGone(const std::string& service, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(impl_->log.mutex);
    return impl_->log.changed.wait_for(lock, timeout, [&] { return impl_->log.gone.count(service) > 0; });
}

bool SniWatcher::callItem(const std::string& service, const char* method, int x, int y)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromStdString(service), QLatin1String(kItemPath),
                                       QStringLiteral("org.kde.StatusNotifierItem"), QLatin1String(method));
    call << x << y;
    // Blocks until the item replies. An error reply, which QtDBus also produces when the service
    // is unknown or the call times out, has another type and gives false.
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

void SniWatcher::MakeApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must outlast this function; hence static.
    static int argc = 1;
    static char name[] = "e2e_test";
    static char* argv[] = {name, nullptr};
    // The application made here is not deleted; it stays until the process ends.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
