/*
 * Plays a desktop's global shortcuts portal on the session bus and, in SessionOptions mode, KDE's
 * shortcut daemon as well. Object answers the D-Bus calls on a thread of its own and keeps the
 * sessions, their shortcuts and the held triggers behind one mutex; the public methods reach the
 * same data under that lock from the test's side. A successful portal call is answered in two
 * steps: the reply names a request path, then a Response signal on that path carries the results.
 * Hold has to come before the bind it should affect, because held triggers are looked up only
 * while binding.
 */
#include "FakeShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <atomic>

namespace jt6test {
namespace {

constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kKglobalaccelService[] = "org.kde.kglobalaccel";

struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};
using ShortcutEntries = QList<ShortcutEntry>;

// One shortcut as KDE's shortcut daemon (kglobalaccel) describes it.
struct KdeShortcutInfo {
    QString names[6]; // unique and friendly names of the shortcut, its component and its context
    QList<int> keys;
    QList<int> defaultKeys;
};
using KdeShortcutInfos = QList<KdeShortcutInfo>;

} // namespace
} // namespace jt6test

// The macro specializes a Qt template and has to stand at global scope, which is why the
// namespaces are closed and opened again around it.
Q_DECLARE_METATYPE(jt6test::ShortcutEntry)
Q_DECLARE_METATYPE(jt6test::KdeShortcutInfo)

namespace jt6test {
namespace {

// The order of the fields fixes the D-Bus signature, here (sa{sv}), and the reading operator has
// to follow the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

// Goes over the bus as six strings and two integer arrays, (ssssssaiai).
QDBusArgument& operator<<(QDBusArgument& argument, const KdeShortcutInfo& info)
{
    argument.beginStructure();
    for (const QString& name : info.names)
        argument << name;
    argument << info.keys << info.defaultKeys;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KdeShortcutInfo& info)
{
    argument.beginStructure();
    for (QString& name : info.names)
        argument >> name;
    argument >> info.keys >> info.defaultKeys;
    argument.endStructure();
    return argument;
}

// Qt hands over structures and arrays of custom types as a raw QDBusArgument, which has to be
// unpacked with the operators above. Other values are converted directly, and a missing one gives
// a default T, such as an empty list.
template <typename T>
T Demarshal(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>() && value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

// Accepts a session handle sent either as a D-Bus object path or as a plain string.
QString PathArgument(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// Turns a unique bus name into the form used in portal paths: ":1.42" becomes "1_42".
QString SenderPart(const QString& uniqueName)
{
    QString sender = uniqueName.mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

// A trigger as KDE Plasma reports it: Qt's names, the keypad digits as the
// main digits ("KP_1" comes back as "1").
std::string InKdeWords(std::string trigger)
{
    for (const auto& [from, to] : {std::pair{"CTRL+", "Ctrl+"}, std::pair{"ALT+", "Alt+"},
                                   std::pair{"SHIFT+", "Shift+"}, std::pair{"LOGO+", "Meta+"}}) {
        if (const size_t at = trigger.find(from); at != std::string::npos)
            trigger.replace(at, std::string(from).size(), to);
    }
    // Holds only when a single character follows "KP_": "CTRL+KP_1" ends as "Ctrl+1", while
    // "KP_Enter" keeps its prefix.
    if (const size_t at = trigger.rfind("KP_"); at != std::string::npos && trigger.size() == at + 4)
        trigger.erase(at, 3);
    return trigger;
}

// Gives each portal its own connection name; connectToBus returns the existing connection when a
// name is used again.
std::atomic<int> g_instances{0};

} // namespace

// Serves every path below the ones it is registered for, so sessions and requests need no objects
// of their own. Methods ending in Locked expect the caller to hold the mutex.
class FakeShortcutsPortal::Object final : public QDBusVirtualObject {
public:
    explicit Object(Binding binding) : binding_(binding) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == "Get") {
            // The name of the property is not looked at: any Get on the shortcuts interface is
            // answered with the unsigned number 1, in the variant that Properties.Get returns.
            if (binding_ == Binding::NoInterface || args.value(0).toString() != QLatin1String(kShortcutsInterface))
                return Fail(message, connection);
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session") && member == "Close") {
            std::lock_guard lock(mutex);
            // Closing a session drops its shortcuts with it. An unknown path erases nothing and
            // still gets a normal reply.
            sessions.erase(message.path().toStdString());
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.kde.kglobalaccel.Component") && member == "allShortcutInfos") {
            std::lock_guard lock(mutex);
            connection.send(message.createReply(QVariant::fromValue(KdeInfosLocked())));
            return true;
        }
        if (binding_ == Binding::NoInterface || message.interface() != QLatin1String(kShortcutsInterface))
            return Fail(message, connection);

        // The options come last in each of the portal calls handled below. With no arguments the
        // index is -1, for which QList::value gives an empty QVariant and so an empty map.
        const QVariantMap options = Demarshal<QVariantMap>(args.value(args.size() - 1));
        const QString sender = SenderPart(message.service());
        // Built from the caller's name and its own token, so the caller can work out the path and
        // listen for the Response before it makes the call.
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value("handle_token").toString());
        QVariantMap results;
        if (member == "CreateSession") {
            const std::string session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                            .arg(sender, options.value("session_handle_token").toString())
                                            .toStdString();
            std::lock_guard lock(mutex);
            // The same caller using a session token again gets an error reply, and no Response
            // follows.
            if (sessions.contains(session))
                return Fail(message, connection);
            // The lookup alone creates the entry, so a session without shortcuts exists too and
            // later calls find it.
            sessions[session];
            // In this mode the shortcuts travel in the options of CreateSession and are bound at
            // once.
            if (binding_ == Binding::SessionOptions)
                BindLocked(session, Demarshal<ShortcutEntries>(options.value("shortcuts")));
            results.insert("session_handle", QString::fromStdString(session));
        } else if (member == "BindShortcuts") {
            const std::string session = PathArgument(args.value(0)).toStdString();
            std::lock_guard lock(mutex);
            if (!sessions.contains(session))
                return Fail(message, connection);
            ShortcutEntries bound;
            // In SessionOptions mode the call succeeds but reports an empty list and leaves the
            // session as it was.
            if (binding_ == Binding::BindShortcuts) {
                BindLocked(session, Demarshal<ShortcutEntries>(args.value(1)));
                bound = EntriesLocked(session);
            }
            results.insert("shortcuts", QVariant::fromValue(bound));
        } else if (member == "ListShortcuts") {
            const std::string session = PathArgument(args.value(0)).toStdString();
            std::lock_guard lock(mutex);
            // EntriesLocked looks the session up with at(), which throws for an unknown path, so
            // this check has to come first.
            if (!sessions.contains(session))
                return Fail(message, connection);
            results.insert("shortcuts", QVariant::fromValue(EntriesLocked(session)));
        } else {
            return Fail(message, connection);
        }
        // The reply goes out before the signal on the same connection, so the caller has the
        // request path when the Response arrives. Both are sent after the branch has released the
        // mutex. The 0 in the signal reports success.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), "Response");
        response.setArguments({0u, results});
        connection.send(response);
        return true;
    }

    // What the desktop reports for one session.
    ShortcutEntries EntriesLocked(const std::string& session) const
    {
        ShortcutEntries entries;
        for (const auto& [id, shortcut] : sessions.at(session)) {
            QVariantMap properties;
            properties.insert("description", QString::fromStdString(shortcut.description));
            properties.insert("trigger_description", QString::fromStdString(shortcut.trigger));
            entries.push_back({QString::fromStdString(id), properties});
        }
        return entries;
    }

    // What kglobalaccel lists for the component of every session: a
    // shortcut without a key has 0 as its key.
    KdeShortcutInfos KdeInfosLocked() const
    {
        KdeShortcutInfos infos;
        for (const auto& [session, shortcuts] : sessions) {
            // The component is the last part of the session path, which is the caller's session
            // token: ".../session/1_42/abc" gives "abc".
            const QString component = QString::fromStdString(session.substr(session.rfind('/') + 1));
            for (const auto& [id, shortcut] : shortcuts) {
                // The six names go in pairs of unique and friendly name. The key is 1 for a
                // shortcut that got its trigger and 0 for one whose trigger was held; the default
                // key is 1 in both cases.
                infos.push_back({{QString::fromStdString(id), QString::fromStdString(shortcut.description), component,
                                  component, "default", "Default Context"},
                                 {shortcut.hasKey ? 1 : 0},
                                 {1}});
            }
        }
        return infos;
    }

    // Guards sessions and held, which the D-Bus thread and the test's thread both use.
    mutable std::mutex mutex;
    // Session object path, then shortcut id, then the shortcut.
    std::map<std::string, std::map<std::string, Shortcut>> sessions;
    std::set<std::string> held;

private:
    // Returns true although the call failed: the message counts as handled, and false would make
    // Qt send an error reply of its own.
    static bool Fail(const QDBusMessage& message, const QDBusConnection& connection)
    {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                                 QStringLiteral("refused by the test portal")));
        return true;
    }

    // Binding an id again overwrites its entry; ids that are not in the list keep theirs.
    void BindLocked(const std::string& session, const ShortcutEntries& entries)
    {
        for (const ShortcutEntry& entry : entries) {
            const std::string trigger = entry.properties.value("preferred_trigger").toString().toStdString();
            // KDE Plasma reports a trigger another component holds as bound
            // (only its daemon knows better); the other desktop binds nothing.
            const bool kde = binding_ == Binding::SessionOptions;
            // Compared in the caller's spelling, before any rewording. If "CTRL+KP_1" is held,
            // SessionOptions mode reports "Ctrl+1" and the other an empty trigger, both with
            // hasKey false. If it is free they report "Ctrl+1" and "CTRL+KP_1", with hasKey true.
            const bool isHeld = held.contains(trigger);
            sessions[session][entry.id.toStdString()] = {entry.properties.value("description").toString().toStdString(),
                                                         kde      ? InKdeWords(trigger)
                                                         : isHeld ? std::string()
                                                                  : trigger,
                                                         !isHeld};
        }
    }

    Binding binding_;
};

// Uses a private connection, so the portal has a unique bus name of its own and can disconnect
// without closing the application's default session connection.
FakeShortcutsPortal::FakeShortcutsPortal(Binding binding, const QString& wellKnownName)
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("jt6-fake-portal-%1").arg(++g_instances))),
      object_(std::make_unique<Object>(binding)),
      wellKnownName_(wellKnownName)
{
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<ShortcutEntries>();
    // Registered first: the registration gives the object a child, which
    // moves along with it.
    qDBusRegisterMetaType<KdeShortcutInfo>();
    qDBusRegisterMetaType<KdeShortcutInfos>();
    // SubPath also routes calls for the session paths below the portal's path to this object.
    bus_.registerVirtualObject(kPortalPath, object_.get(), QDBusConnection::SubPath);
    // KDE Plasma's shortcut daemon comes with its portal.
    if (binding == Binding::SessionOptions) {
        bus_.registerVirtualObject("/component", object_.get(), QDBusConnection::SubPath);
        // Fails if the name is already taken; the result is kept so that the destructor gives up
        // only a name this object got.
        ownsKglobalaccel_ = bus_.registerService(kKglobalaccelService);
    }
    // Handlers run on this thread, so a test that blocks its own thread in a D-Bus call still gets
    // an answer. The well-known name is claimed last, when calls can already be served.
    object_->moveToThread(&thread_);
    thread_.start();
    if (!wellKnownName_.isEmpty())
        ownsName_ = bus_.registerService(wellKnownName_);
}

FakeShortcutsPortal::~FakeShortcutsPortal()
{
    // Taken off the bus first, so that no new calls are routed to the object while the rest is
    // torn down.
    bus_.unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
    bus_.unregisterObject("/component", QDBusConnection::UnregisterTree);
    if (ownsKglobalaccel_)
        bus_.unregisterService(kKglobalaccelService);
    // Released before this returns, so the next test finds no portal.
    if (ownsName_)
        bus_.unregisterService(wellKnownName_);
    const QString name = bus_.name();
    QDBusConnection::disconnectFromBus(name);
    // The thread has to be finished before the members are destroyed, or a handler could still be
    // running on object_.
    thread_.quit();
    thread_.wait();
}

const char* FakeShortcutsPortal::NameOf(Binding binding)
{
    switch (binding) {
    case Binding::SessionOptions: return "SessionOptions";
    case Binding::BindShortcuts: return "BindShortcuts";
    case Binding::NoInterface: break;
    }
    return "NoInterface";
}

// The unique bus name, which reaches the portal even when it was given no well-known name.
std::string FakeShortcutsPortal::Service() const { return bus_.baseService().toStdString(); }

void FakeShortcutsPortal::Hold(const std::string& trigger)
{
    std::lock_guard lock(object_->mutex);
    // The text has to match preferred_trigger exactly: "CTRL+KP_1", not the "Ctrl+1" that is
    // reported back.
    object_->held.insert(trigger);
}

std::set<std::string> FakeShortcutsPortal::Sessions() const
{
    std::lock_guard lock(object_->mutex);
    std::set<std::string> paths;
    for (const auto& [path, shortcuts] : object_->sessions)
        paths.insert(path);
    return paths;
}

std::map<std::string, FakeShortcutsPortal::Shortcut> FakeShortcutsPortal::ShortcutsOf(const std::string& session) const
{
    std::lock_guard lock(object_->mutex);
    auto it = object_->sessions.find(session);
    // An unknown session and one without shortcuts both give an empty map.
    return it == object_->sessions.end() ? std::map<std::string, Shortcut>{} : it->second;
}

std::map<std::string, FakeShortcutsPortal::Shortcut> FakeShortcutsPortal::Bound() const
{
    std::lock_guard lock(object_->mutex);
    // Answers only when exactly one session exists; with none or several the map is empty.
    return object_->sessions.size() == 1 ? object_->sessions.begin()->second : std::map<std::string, Shortcut>{};
}

void FakeShortcutsPortal::Activate(const std::string& shortcutId)
{
    std::string session;
    {
        std::lock_guard lock(object_->mutex);
        // The signal has to name a session, so nothing is sent unless there is exactly one.
        if (object_->sessions.size() != 1)
            return;
        session = object_->sessions.begin()->first;
    }
    QDBusMessage activated = QDBusMessage::createSignal(kPortalPath, kShortcutsInterface, "Activated");
    // The shortcut id is passed on without checking that it is bound. qulonglong gives the
    // timestamp its 64-bit unsigned D-Bus type.
    activated.setArguments({QVariant::fromValue(QDBusObjectPath(QString::fromStdString(session))),
                            QString::fromStdString(shortcutId), qulonglong(1), QVariantMap()});
    bus_.send(activated);
}

void FakeShortcutsPortal::Rebind(const std::string& shortcutId, const std::string& trigger)
{
    std::string session;
    ShortcutEntries entries;
    {
        std::lock_guard lock(object_->mutex);
        if (object_->sessions.size() != 1)
            return;
        session = object_->sessions.begin()->first;
        // Only the reported trigger changes, in the spelling given here; hasKey keeps its value.
        // An id that was not bound gets a new entry.
        object_->sessions.begin()->second[shortcutId].trigger = trigger;
        // The signal carries all shortcuts of the session, not just the changed one. They are
        // copied under the lock, and the signal is sent after it is released.
        entries = object_->EntriesLocked(session);
    }
    QDBusMessage changed = QDBusMessage::createSignal(kPortalPath, kShortcutsInterface, "ShortcutsChanged");
    changed.setArguments(
        {QVariant::fromValue(QDBusObjectPath(QString::fromStdString(session))), QVariant::fromValue(entries)});
    bus_.send(changed);
}

} // namespace jt6test
