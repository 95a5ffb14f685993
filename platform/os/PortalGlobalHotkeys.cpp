#include "platform/os/PortalGlobalHotkeys.h"

#include "platform/os/OsLog.h"
#include "platform/os/PortalTriggers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <map>
#include <vector>

namespace jt6os {
namespace {

constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// The desktop files a program without an application id (not sandboxed)
// under its session handle token, so the token stays the same across runs.
constexpr char kSessionToken[] = "velkor_jt6";

// How long one method call and one request's answer may take. A desktop
// that asks the user to confirm shortcuts answers after the dialog.
constexpr int kCallTimeoutMs = 5000;
constexpr int kResponseTimeoutMs = 15000;

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

} // namespace
} // namespace jt6os

Q_DECLARE_METATYPE(jt6os::PortalShortcut)

namespace jt6os {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void RegisterPortalTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    (void)registered;
}

PortalShortcuts ShortcutsOf(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<PortalShortcuts>(value.value<QDBusArgument>());
    return value.value<PortalShortcuts>();
}

QString PathOf(const QVariant& value)
{
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// The part of a request or session path that names this connection:
// its unique name without the colon, dots turned into underscores.
QString SenderPart(const QDBusConnection& bus)
{
    QString sender = bus.baseService();
    sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

struct Registration {
    uint32_t modifiers = 0;
    uint32_t virtualKey = 0;
    QString shortcutId;
    QString trigger;
    // Bound by the desktop to the combination asked for.
    bool bound = false;
};

// Receives the Response of one request.
class ResponseWaiter final : public QObject {
    Q_OBJECT

public:
    ~ResponseWaiter() override
    {
        for (const auto& [service, path] : m_listening)
            m_bus->disconnect(service, path, kRequestInterface, QStringLiteral("Response"), this,
                              SLOT(OnResponse(QDBusMessage)));
    }

    void Listen(QDBusConnection& bus, const QString& service, const QString& path)
    {
        m_bus = &bus;
        bus.connect(service, path, kRequestInterface, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
        m_listening.emplace_back(service, path);
    }

    bool Wait(int timeoutMs)
    {
        if (m_answered)
            return true;
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_loop = nullptr;
        return m_answered;
    }

    unsigned response = 2;
    QVariantMap results;

private slots:
    void OnResponse(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (m_answered || args.size() < 2)
            return;
        m_answered = true;
        response = args[0].toUInt();
        results = qdbus_cast<QVariantMap>(args[1]);
        if (m_loop)
            m_loop->quit();
    }

private:
    QDBusConnection* m_bus = nullptr;
    std::vector<std::pair<QString, QString>> m_listening;
    bool m_answered = false;
    QEventLoop* m_loop = nullptr;
};

} // namespace

class PortalGlobalHotkeys::Impl final : public QObject {
    Q_OBJECT

public:
    Impl(HotkeySink sink, HotkeyDescriber describe, const std::string& service)
        : m_bus(QDBusConnection::sessionBus()),
          m_service(QString::fromStdString(service)),
          m_sink(std::move(sink)),
          m_describe(std::move(describe))
    {
        RegisterPortalTypes();
        m_sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                            .arg(SenderPart(m_bus), QLatin1String(kSessionToken));
        m_bus.connect(m_service, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                      SLOT(OnActivated(QDBusMessage)));
        m_bus.connect(m_service, kPortalPath, kShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                      SLOT(OnShortcutsChanged(QDBusMessage)));
        m_releaseTimer.setSingleShot(true);
        QObject::connect(&m_releaseTimer, &QTimer::timeout, this, [this] { Release(); });
        m_deliveryTimer.setSingleShot(true);
        QObject::connect(&m_deliveryTimer, &QTimer::timeout, this, [this] { DeliverQueued(); });
    }

    ~Impl() override
    {
        m_bus.disconnect(m_service, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                         SLOT(OnActivated(QDBusMessage)));
        m_bus.disconnect(m_service, kPortalPath, kShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                         SLOT(OnShortcutsChanged(QDBusMessage)));
        CloseSession();
    }

    bool Register(int id, uint32_t modifiers, uint32_t virtualKey)
    {
        if (m_syncing || m_registrations.contains(id))
            return false;
        const std::string trigger = PortalTriggerForHotkey(modifiers, virtualKey);
        if (trigger.empty())
            return false;
        for (const auto& [otherId, other] : m_registrations) {
            if (other.modifiers == modifiers && other.virtualKey == virtualKey)
                return false;
        }
        Registration registration;
        registration.modifiers = modifiers;
        registration.virtualKey = virtualKey;
        registration.trigger = QString::fromStdString(trigger);
        // The trigger is part of the id: a desktop keeps the trigger it once
        // bound to an id and ignores a new preferred one.
        registration.shortcutId = QStringLiteral("hotkey-%1-%2").arg(id).arg(registration.trigger);
        m_registrations.emplace(id, registration);
        Sync();
        if (m_registrations.at(id).bound)
            return true;
        // Left in the session until the next change, but never delivered.
        m_registrations.erase(id);
        return false;
    }

    bool Unregister(int id)
    {
        if (!m_registrations.erase(id))
            return false;
        m_releaseTimer.start(0);
        return true;
    }

private slots:
    void OnActivated(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || PathOf(args[0]) != m_sessionPath)
            return;
        m_queued.push_back(args[1].toString());
        if (!m_syncing)
            DeliverQueued();
    }

    void OnShortcutsChanged(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || PathOf(args[0]) != m_sessionPath)
            return;
        ApplyBound(ShortcutsOf(args[1]), false);
    }

private:
    void DeliverQueued()
    {
        if (m_syncing) {
            m_deliveryTimer.start(0);
            return;
        }
        std::vector<QString> queued;
        queued.swap(m_queued);
        for (const QString& shortcutId : queued) {
            for (const auto& [id, registration] : m_registrations) {
                if (registration.shortcutId != shortcutId || !registration.bound)
                    continue;
                // The sink may unregister this very hotkey: hand it copies.
                const int firedId = id;
                const uint32_t modifiers = registration.modifiers;
                const uint32_t virtualKey = registration.virtualKey;
                if (m_sink)
                    m_sink(firedId, modifiers, virtualKey);
                break;
            }
        }
    }

    void Release()
    {
        if (m_syncing)
            m_releaseTimer.start(0);
        else
            Sync();
    }

    // Makes the session hold exactly the registered shortcuts and marks each
    // registration with whether the desktop bound it as asked.
    void Sync()
    {
        m_releaseTimer.stop();
        m_syncing = true;
        CloseSession();
        for (auto& [id, registration] : m_registrations)
            registration.bound = false;
        if (!m_registrations.empty())
            OpenSession();
        m_syncing = false;
        if (!m_queued.empty())
            m_deliveryTimer.start(0);
    }

    PortalShortcuts Wanted() const
    {
        PortalShortcuts shortcuts;
        for (const auto& [id, registration] : m_registrations) {
            QVariantMap properties;
            const std::string description = m_describe ? m_describe(id) : std::string();
            properties.insert(QStringLiteral("description"), description.empty() ? QStringLiteral("Hotkey %1").arg(id)
                                                                                 : QString::fromStdString(description));
            properties.insert(QStringLiteral("preferred_trigger"), registration.trigger);
            shortcuts.push_back({registration.shortcutId, properties});
        }
        return shortcuts;
    }

    void OpenSession()
    {
        const PortalShortcuts wanted = Wanted();
        QVariantMap options;
        options.insert(QStringLiteral("session_handle_token"), QLatin1String(kSessionToken));
        // Older portals bind only the shortcuts given here; newer ones ignore it.
        options.insert(QStringLiteral("shortcuts"), QVariant::fromValue(wanted));
        QVariantMap results;
        if (!Request(QStringLiteral("CreateSession"), {}, options, results)) {
            JT6_OS_ERROR("global hotkeys: the desktop portal did not open a shortcut session");
            return;
        }
        if (const QString session = PathOf(results.value(QStringLiteral("session_handle"))); !session.isEmpty())
            m_sessionPath = session;
        m_sessionOpen = true;

        PortalShortcuts listed;
        if (!ListShortcuts(listed))
            return;
        if (!ListsAll(listed, wanted)) {
            // The documented way: bind them explicitly.
            const QList<QVariant> bindArgs{QVariant::fromValue(QDBusObjectPath(m_sessionPath)),
                                           QVariant::fromValue(wanted), QString()};
            if (!Request(QStringLiteral("BindShortcuts"), bindArgs, {}, results))
                JT6_OS_ERROR("global hotkeys: the desktop portal did not bind the shortcuts");
            if (!ListShortcuts(listed))
                return;
        }
        ApplyBound(listed, true);
        DropWhatKdeDidNotBind();
    }

    // KDE Plasma's portal reports a trigger that another component holds as
    // bound; its shortcut daemon tells the truth: such a shortcut has no
    // active key. Elsewhere there is no daemon and nothing to do.
    void DropWhatKdeDidNotBind()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/%1").arg(QLatin1String(kSessionToken)),
            QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("allShortcutInfos"));
        QDBusMessage reply;
        if (!m_bus.interface()->isServiceRegistered(QStringLiteral("org.kde.kglobalaccel"))
            || !WaitForReply(m_bus.asyncCall(call, kCallTimeoutMs), &reply) || reply.arguments().isEmpty())
            return;
        std::map<QString, bool> hasKey;
        const QDBusArgument infos = reply.arguments()[0].value<QDBusArgument>();
        infos.beginArray();
        while (!infos.atEnd()) {
            // (uniqueName, friendlyName, component x2, context x2, keys, defaultKeys)
            QString names[6];
            QList<int> keys;
            QList<int> defaultKeys;
            infos.beginStructure();
            for (QString& name : names)
                infos >> name;
            infos >> keys >> defaultKeys;
            infos.endStructure();
            hasKey[names[0]] = std::any_of(keys.begin(), keys.end(), [](int key) { return key != 0; });
        }
        infos.endArray();
        for (auto& [id, registration] : m_registrations) {
            if (auto it = hasKey.find(registration.shortcutId); it != hasKey.end() && !it->second)
                registration.bound = false;
        }
    }

    static bool ListsAll(const PortalShortcuts& listed, const PortalShortcuts& wanted)
    {
        for (const PortalShortcut& shortcut : wanted) {
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const PortalShortcut& s) { return s.id == shortcut.id; }))
                return false;
        }
        return true;
    }

    bool ListShortcuts(PortalShortcuts& listed)
    {
        QVariantMap results;
        if (!Request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(m_sessionPath))}, {},
                     results))
            return false;
        listed = ShortcutsOf(results.value(QStringLiteral("shortcuts")));
        return true;
    }

    // Marks the registrations the listed shortcuts bind to the combination
    // they asked for; with `complete`, the ones not listed are unbound.
    void ApplyBound(const PortalShortcuts& listed, bool complete)
    {
        for (auto& [id, registration] : m_registrations) {
            const auto& shortcutId = registration.shortcutId;
            auto it =
                std::find_if(listed.begin(), listed.end(), [&](const PortalShortcut& s) { return s.id == shortcutId; });
            if (it == listed.end()) {
                if (complete)
                    registration.bound = false;
                continue;
            }
            const std::string trigger =
                it->properties.value(QStringLiteral("trigger_description")).toString().toStdString();
            registration.bound = TriggerBinds(trigger, registration.modifiers, registration.virtualKey);
        }
    }

    void CloseSession()
    {
        if (!m_sessionOpen)
            return;
        m_sessionOpen = false;
        QDBusMessage close =
            QDBusMessage::createMethodCall(m_service, m_sessionPath, kSessionInterface, QStringLiteral("Close"));
        WaitForReply(m_bus.asyncCall(close, kCallTimeoutMs));
    }

    // Waits on a local event loop for a method reply; false on an error.
    static bool WaitForReply(const QDBusPendingCall& call, QDBusMessage* reply = nullptr)
    {
        QDBusPendingCallWatcher watcher(call);
        if (!watcher.isFinished()) {
            QEventLoop loop;
            QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (reply)
            *reply = watcher.reply();
        return !watcher.isError();
    }

    // Calls a portal method that answers through a Request object, with the
    // handle token appended to `options` as the last argument, and waits for
    // its Response. False on an error, a timeout or a response other than 0.
    bool Request(const QString& method, QList<QVariant> args, QVariantMap options, QVariantMap& results)
    {
        const QString token = QStringLiteral("velkor_jt6_%1").arg(++m_requestCount);
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(SenderPart(m_bus), token);
        options.insert(QStringLiteral("handle_token"), token);
        args.push_back(options);

        ResponseWaiter waiter;
        waiter.Listen(m_bus, m_service, path);
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPortalPath, kShortcutsInterface, method);
        call.setArguments(args);
        QDBusMessage reply;
        if (!WaitForReply(m_bus.asyncCall(call, kCallTimeoutMs), &reply)) {
            JT6_OS_ERROR("global hotkeys: %s failed: %s", qPrintable(method), qPrintable(reply.errorMessage()));
            return false;
        }
        // Portals before 0.9 chose the request path themselves.
        if (const QString handle = reply.arguments().isEmpty() ? QString() : PathOf(reply.arguments()[0]);
            !handle.isEmpty() && handle != path)
            waiter.Listen(m_bus, m_service, handle);
        if (!waiter.Wait(kResponseTimeoutMs)) {
            JT6_OS_ERROR("global hotkeys: the desktop portal did not answer %s", qPrintable(method));
            return false;
        }
        results = waiter.results;
        if (waiter.response != 0)
            JT6_OS_ERROR("global hotkeys: the desktop portal refused %s (response %u)", qPrintable(method),
                         waiter.response);
        return waiter.response == 0;
    }

    QDBusConnection m_bus;
    QString m_service;
    HotkeySink m_sink;
    HotkeyDescriber m_describe;
    QString m_sessionPath;
    bool m_sessionOpen = false;
    bool m_syncing = false;
    unsigned m_requestCount = 0;
    std::map<int, Registration> m_registrations;
    std::vector<QString> m_queued;
    QTimer m_releaseTimer;
    QTimer m_deliveryTimer;
};

bool PortalOffersGlobalShortcuts(const std::string& service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromStdString(service), kPortalPath,
                                                      kPropertiesInterface, QStringLiteral("Get"));
    get.setArguments({QLatin1String(kShortcutsInterface), QStringLiteral("version")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

PortalGlobalHotkeys::PortalGlobalHotkeys(HotkeySink sink, HotkeyDescriber describe, const std::string& service)
    : d(std::make_unique<Impl>(std::move(sink), std::move(describe), service))
{}

PortalGlobalHotkeys::~PortalGlobalHotkeys() = default;

bool PortalGlobalHotkeys::Register(int id, uint32_t modifiers, uint32_t virtualKey)
{
    return d->Register(id, modifiers, virtualKey);
}

bool PortalGlobalHotkeys::Unregister(int id) { return d->Unregister(id); }

} // namespace jt6os

#include "PortalGlobalHotkeys.moc"
