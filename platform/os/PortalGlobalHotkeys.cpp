/*
 * Keeps the registered hotkeys bound through one GlobalShortcuts session of the desktop portal. A
 * registration that passes the first checks closes the session and opens another with the full
 * set; removals are put off to a timer, so several share one rebuild. Portal calls wait in local
 * event loops, so signals can arrive in the middle of a change: syncing_ marks that time, and
 * activations and binding changes are queued until it ends. What the desktop reports is kept with
 * each registration and decides both the result of registering and whether an activation reaches
 * the sink.
 */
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
#include <set>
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
// Starts only after the method call has returned, so one request can take about 20 seconds in all:
// 5 for the reply and 15 for the Response.
constexpr int kResponseTimeoutMs = 15000;

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    // Sent with description and preferred_trigger; in the desktop's lists, trigger_description is
    // the entry read back.
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

} // namespace
} // namespace jt6os

// The macro specialises a Qt template, so it has to stand at global scope, and before the first
// use of the type in a QVariant.
Q_DECLARE_METATYPE(jt6os::PortalShortcut)

namespace jt6os {
namespace {

// The order of the fields is the wire format (sa{sv}), so this operator and the reading one below
// must change together.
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
    // The local static runs the registration once, however many services are created. It has to
    // happen before a shortcut list is first sent, because QtDBus cannot marshal a type it does
    // not know.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    (void)registered;
}

PortalShortcuts ShortcutsOf(const QVariant& value)
{
    // A list that came over the bus is still an undecoded QDBusArgument and needs qdbus_cast; a
    // typed value is taken as it is. A missing entry gives an empty list.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<PortalShortcuts>(value.value<QDBusArgument>());
    return value.value<PortalShortcuts>();
}

QString PathOf(const QVariant& value)
{
    // A handle may come as an object path or as a plain string; both are reduced to text so that
    // they compare with sessionPath_. A missing value gives an empty string.
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// The part of a request or session path that names this connection:
// its unique name without the colon, dots turned into underscores.
QString SenderPart(const QDBusConnection& bus)
{
    // For example, ":1.42" becomes "1_42".
    QString sender = bus.baseService();
    sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

// What the desktop binds to a registration's shortcut.
enum class Bound { Nothing, AsAsked, Elsewhere };

struct Registration {
    uint32_t modifiers = 0;
    uint32_t virtualKey = 0;
    QString shortcutId;
    QString trigger;
    Bound bound = Bound::Nothing;
    // With Bound::Elsewhere: the desktop's combination.
    HotkeyCombination elsewhere;
};

// The binding of every registration, to tell which ones a change touched.
using Bindings = std::map<int, std::pair<Bound, HotkeyCombination>>;

// Receives the Response of one request.
class ResponseWaiter final : public QObject {
    Q_OBJECT

public:
    ~ResponseWaiter() override
    {
        for (const auto& [service, path] : listening_)
            bus_->disconnect(service, path, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(OnResponse(QDBusMessage)));
    }

    // Can be called more than once, for the expected path and then for the one the portal
    // returned. Only the address of bus is kept, for the destructor, so the connection must
    // outlive the waiter.
    void Listen(QDBusConnection& bus, const QString& service, const QString& path)
    {
        bus_ = &bus;
        bus.connect(service, path, kRequestInterface, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
        listening_.emplace_back(service, path);
    }

    bool Wait(int timeoutMs)
    {
        // The answer may already be here: the loop that waits for the method reply also delivers
        // signals. Without this check the wait would run into its time-out for a signal that has
        // passed.
        if (answered_)
            return true;
        QEventLoop loop;
        loop_ = &loop;
        // The timer is tied to the loop object, so it cannot fire into a later wait when the
        // answer comes first.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        loop_ = nullptr;
        return answered_;
    }

    // Starts as a failure code; Request() takes only 0 as success.
    unsigned response = 2;
    QVariantMap results;

private slots:
    void OnResponse(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        // The first answer wins when two paths are listened to. A message without both the code
        // and the results is ignored, and the wait goes on.
        if (answered_ || args.size() < 2)
            return;
        answered_ = true;
        response = args[0].toUInt();
        results = qdbus_cast<QVariantMap>(args[1]);
        if (loop_)
            loop_->quit();
    }

private:
    QDBusConnection* bus_ = nullptr;
    std::vector<std::pair<QString, QString>> listening_;
    bool answered_ = false;
    QEventLoop* loop_ = nullptr;
};

} // namespace

class PortalGlobalHotkeys::Impl final : public QObject {
    Q_OBJECT

public:
    Impl(HotkeySink sink, HotkeyDescriber describe, const std::string& service)
        : bus_(QDBusConnection::sessionBus()),
          service_(QString::fromStdString(service)),
          sink_(std::move(sink)),
          describe_(std::move(describe))
    {
        RegisterPortalTypes();
        // The session path is worked out in advance so that signals sent before the CreateSession
        // answer has been read still match. OpenSession() replaces it when the portal returns
        // another.
        sessionPath_ = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                           .arg(SenderPart(bus_), QLatin1String(kSessionToken));
        bus_.connect(service_, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                     SLOT(OnActivated(QDBusMessage)));
        bus_.connect(service_, kPortalPath, kShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                     SLOT(OnShortcutsChanged(QDBusMessage)));
        // Both timers are started with 0 ms and fire once, on a later pass of the event loop.
        // Starting one that is already pending merges the two requests.
        releaseTimer_.setSingleShot(true);
        QObject::connect(&releaseTimer_, &QTimer::timeout, this, [this] { Release(); });
        deliveryTimer_.setSingleShot(true);
        QObject::connect(&deliveryTimer_, &QTimer::timeout, this, [this] { DeliverQueued(); });
    }

    ~Impl() override
    {
        // The signals are cut off before CloseSession(), which runs an event loop of its own and
        // could otherwise deliver them to an object being destroyed.
        bus_.disconnect(service_, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                        SLOT(OnActivated(QDBusMessage)));
        bus_.disconnect(service_, kPortalPath, kShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                        SLOT(OnShortcutsChanged(QDBusMessage)));
        CloseSession();
    }

    bool Register(int id, uint32_t modifiers, uint32_t virtualKey)
    {
        // The local event loops can lead back here while a change is under way. A second change
        // would close the session that the first is still setting up, so it is refused at once.
        if (syncing_ || registrations_.contains(id))
            return false;
        const std::string trigger = PortalTriggerForHotkey(modifiers, virtualKey);
        if (trigger.empty())
            return false;
        for (const auto& [otherId, other] : registrations_) {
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
        refused_.erase(id);
        registrations_.emplace(id, registration);
        // Taken after the new entry is in the map, so the entry is part of the comparison. It is
        // skipped by id below, because the caller learns its own binding from the return value and
        // DesktopBinding().
        const Bindings before = CurrentBindings();
        Sync();
        NoteChangesSince(before, id);
        if (registrations_.at(id).bound != Bound::Nothing)
            return true;
        // Left in the session until the next change, but never delivered.
        registrations_.erase(id);
        refused_.insert(id);
        return false;
    }

    std::optional<HotkeyCombination> DesktopBinding(int id) const
    {
        const auto it = registrations_.find(id);
        // An id that was refused gives a combination with key 0, meaning that nothing fires it; an
        // id that was never registered gives nullopt, meaning that there is nothing to tell.
        if (it == registrations_.end())
            return refused_.contains(id) ? std::optional(HotkeyCombination{}) : std::nullopt;
        switch (it->second.bound) {
        case Bound::AsAsked: return std::nullopt;
        case Bound::Elsewhere: return it->second.elsewhere;
        case Bound::Nothing: break;
        }
        return HotkeyCombination{};
    }

    void SetBindingListener(BindingListener listener) { listener_ = std::move(listener); }

    bool Unregister(int id)
    {
        if (!registrations_.erase(id))
            return false;
        // The session is rebuilt later, so removing ten hotkeys in a row costs one Sync(). Until
        // then the desktop may still send the activation, but the id is gone from registrations_
        // and DeliverQueued() drops it.
        releaseTimer_.start(0);
        return true;
    }

private slots:
    void OnActivated(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        // The signal names the session it belongs to; one for another session is not ours to
        // deliver.
        if (args.size() < 2 || PathOf(args[0]) != sessionPath_)
            return;
        // Queued even when it can be delivered at once, so order is kept. During a change it stays
        // in the queue, and Sync() starts the delivery timer when it ends.
        queued_.push_back(args[1].toString());
        if (!syncing_)
            DeliverQueued();
    }

    void OnShortcutsChanged(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || PathOf(args[0]) != sessionPath_)
            return;
        const Bindings before = CurrentBindings();
        // The list is taken as partial: a registration it does not name keeps its binding. The
        // snapshot above limits the word to the listener to bindings that really differ.
        ApplyBound(ShortcutsOf(args[1]), false);
        // During a change the registration under way reads the result itself.
        if (!syncing_)
            NoteChangesSince(before, 0);
    }

private:
    // Hands the queued activations to the sink and the changed bindings to
    // the listener.
    void DeliverQueued()
    {
        // The timer can fire inside the local loops of a change, when bindings are reset or half
        // read, so delivery is put off.
        if (syncing_) {
            deliveryTimer_.start(0);
            return;
        }
        // Swapped out before the listener runs, because the listener may register or unregister
        // and so add to changed_. Additions wait for a later delivery instead of disturbing this
        // loop.
        std::set<int> changed;
        changed.swap(changed_);
        for (const int id : changed) {
            if (listener_ && registrations_.contains(id))
                listener_(id);
        }
        // Taken after the listener calls, so activations that came in meanwhile are included.
        // Those that arrive while the sink runs go into the emptied queue.
        std::vector<QString> queued;
        queued.swap(queued_);
        for (const QString& shortcutId : queued) {
            for (const auto& [id, registration] : registrations_) {
                if (registration.shortcutId != shortcutId || registration.bound == Bound::Nothing)
                    continue;
                // The sink may unregister this very hotkey: hand it copies.
                const int firedId = id;
                const uint32_t modifiers = registration.modifiers;
                const uint32_t virtualKey = registration.virtualKey;
                if (sink_)
                    sink_(firedId, modifiers, virtualKey);
                // Leaving the loop here is required, not just quicker: the sink may have erased
                // this entry, and its iterator could not be advanced.
                break;
            }
        }
    }

    Bindings CurrentBindings() const
    {
        Bindings bindings;
        for (const auto& [id, registration] : registrations_)
            bindings[id] = {registration.bound,
                            registration.bound == Bound::Elsewhere ? registration.elsewhere : HotkeyCombination{}};
        return bindings;
    }

    // Queues word to the listener of the registrations other than `skip`
    // whose binding differs from `before`.
    void NoteChangesSince(const Bindings& before, int skip)
    {
        for (const auto& [id, binding] : CurrentBindings()) {
            const auto it = before.find(id);
            // An id that is missing from the snapshot was added since and has no earlier binding
            // to differ from.
            if (id != skip && it != before.end() && it->second != binding)
                changed_.insert(id);
        }
        if (!changed_.empty())
            deliveryTimer_.start(0);
    }

    void Release()
    {
        // Unregister() can be called during a change, after Sync() has stopped this timer. Its
        // removal then waits for a rebuild of its own.
        if (syncing_) {
            releaseTimer_.start(0);
            return;
        }
        const Bindings before = CurrentBindings();
        Sync();
        NoteChangesSince(before, 0);
    }

    // Makes the session hold exactly the registered shortcuts and marks each
    // registration with what the desktop bound to it.
    void Sync()
    {
        // This rebuild works from the current map, so it also carries out any removals that were
        // waiting for the timer.
        releaseTimer_.stop();
        // Set before the first wait, since CloseSession() already runs an event loop in which
        // signals and timers arrive.
        syncing_ = true;
        CloseSession();
        // Every binding starts from Nothing, so an early return from OpenSession() does not leave
        // one from the closed session standing.
        for (auto& [id, registration] : registrations_)
            registration.bound = Bound::Nothing;
        // With no registrations left, the old session is closed and none is opened.
        if (!registrations_.empty())
            OpenSession();
        syncing_ = false;
        if (!queued_.empty())
            deliveryTimer_.start(0);
    }

    PortalShortcuts Wanted() const
    {
        PortalShortcuts shortcuts;
        for (const auto& [id, registration] : registrations_) {
            QVariantMap properties;
            const std::string description = describe_ ? describe_(id) : std::string();
            // Without a describer, or when it returns no text, the desktop shows a plain label
            // such as "Hotkey 7".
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
            sessionPath_ = session;
        // Set as soon as the session exists, before the steps that can still fail, so that the
        // next Sync() or the destructor closes it in either case.
        sessionOpen_ = true;

        PortalShortcuts listed;
        if (!ListShortcuts(listed))
            return;
        // Binding is asked for only when the session lacks a wanted shortcut, which spares a
        // second request, and possibly a dialog, where CreateSession already bound them. The list
        // is then read again, because the bindings are taken from it.
        if (!ListsAll(listed, wanted)) {
            // The documented way: bind them explicitly.
            const QList<QVariant> bindArgs{QVariant::fromValue(QDBusObjectPath(sessionPath_)),
                                           QVariant::fromValue(wanted), QString()};
            if (!Request(QStringLiteral("BindShortcuts"), bindArgs, {}, results))
                JT6_OS_ERROR("global hotkeys: the desktop portal did not bind the shortcuts");
            if (!ListShortcuts(listed))
                return;
        }
        ApplyBound(listed, true);
        // Must follow ApplyBound(): it only takes bindings away, and ApplyBound() would set them
        // again.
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
        // The bus is asked first because a method call to an absent name can make the bus start
        // that service.
        if (!bus_.interface()->isServiceRegistered(QStringLiteral("org.kde.kglobalaccel"))
            || !WaitForReply(bus_.asyncCall(call, kCallTimeoutMs), &reply) || reply.arguments().isEmpty())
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
            // Key 0 stands for an empty slot: both an empty list and a list of zeros count as
            // having no key.
            hasKey[names[0]] = std::any_of(keys.begin(), keys.end(), [](int key) { return key != 0; });
        }
        infos.endArray();
        for (auto& [id, registration] : registrations_) {
            // A shortcut the daemon does not list keeps what the portal said; only one listed
            // without a key is unbound.
            if (auto it = hasKey.find(registration.shortcutId); it != hasKey.end() && !it->second)
                registration.bound = Bound::Nothing;
        }
    }

    static bool ListsAll(const PortalShortcuts& listed, const PortalShortcuts& wanted)
    {
        for (const PortalShortcut& shortcut : wanted) {
            // Only ids are compared. That is enough because the trigger is part of the id, and
            // extra shortcuts in the list do no harm to the answer.
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const PortalShortcut& s) { return s.id == shortcut.id; }))
                return false;
        }
        return true;
    }

    bool ListShortcuts(PortalShortcuts& listed)
    {
        QVariantMap results;
        if (!Request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(sessionPath_))}, {},
                     results))
            return false;
        listed = ShortcutsOf(results.value(QStringLiteral("shortcuts")));
        return true;
    }

    // Marks the registrations with what the listed shortcuts bind them to;
    // with `complete`, the ones not listed are unbound.
    void ApplyBound(const PortalShortcuts& listed, bool complete)
    {
        for (auto& [id, registration] : registrations_) {
            const auto& shortcutId = registration.shortcutId;
            auto it =
                std::find_if(listed.begin(), listed.end(), [&](const PortalShortcut& s) { return s.id == shortcutId; });
            if (it == listed.end()) {
                // With A and B registered and only A listed, a complete list unbinds B, while a
                // partial one leaves B as it was.
                if (complete)
                    registration.bound = Bound::Nothing;
                continue;
            }
            ReadBinding(registration,
                        it->properties.value(QStringLiteral("trigger_description")).toString().toStdString());
        }
    }

    // A trigger the desktop names but the board cannot (a key sequence, a
    // media key) still fires; it has a combination without a key.
    static void ReadBinding(Registration& registration, const std::string& trigger)
    {
        // Cleared before the cases are told apart, so a combination from an earlier reading cannot
        // survive.
        registration.elsewhere = {};
        if (TriggerBinds(trigger, registration.modifiers, registration.virtualKey)) {
            registration.bound = Bound::AsAsked;
        } else if (trigger.empty()) {
            registration.bound = Bound::Nothing;
        } else {
            registration.bound = Bound::Elsewhere;
            HotkeyCombination& combination = registration.elsewhere;
            if (!HotkeyForPortalTrigger(trigger, combination.modifiers, combination.virtualKey))
                combination = {};
        }
    }

    void CloseSession()
    {
        if (!sessionOpen_)
            return;
        // Cleared before the wait, so a call that comes in through the local loop does not close
        // the session twice. The reply is not examined: the session counts as closed either way.
        sessionOpen_ = false;
        QDBusMessage close =
            QDBusMessage::createMethodCall(service_, sessionPath_, kSessionInterface, QStringLiteral("Close"));
        WaitForReply(bus_.asyncCall(close, kCallTimeoutMs));
    }

    // Waits on a local event loop for a method reply; false on an error.
    static bool WaitForReply(const QDBusPendingCall& call, QDBusMessage* reply = nullptr)
    {
        QDBusPendingCallWatcher watcher(call);
        if (!watcher.isFinished()) {
            QEventLoop loop;
            QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            // Clicks and key presses are held back during the wait, but timers and D-Bus signals
            // still run, which is why the callers need syncing_. The time-out given to asyncCall()
            // ends the wait if no reply comes.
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
        // The counter gives each request its own path, such as .../request/1_42/velkor_jt6_1, so a
        // late answer to a request that timed out is not taken for the answer to a newer one.
        const QString token = QStringLiteral("velkor_jt6_%1").arg(++requestCount_);
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(SenderPart(bus_), token);
        options.insert(QStringLiteral("handle_token"), token);
        args.push_back(options);

        ResponseWaiter waiter;
        // Listening has to start before the call is sent, because the portal may emit Response
        // before the method reply has been handled.
        waiter.Listen(bus_, service_, path);
        QDBusMessage call = QDBusMessage::createMethodCall(service_, kPortalPath, kShortcutsInterface, method);
        call.setArguments(args);
        QDBusMessage reply;
        if (!WaitForReply(bus_.asyncCall(call, kCallTimeoutMs), &reply)) {
            JT6_OS_ERROR("global hotkeys: %s failed: %s", qPrintable(method), qPrintable(reply.errorMessage()));
            return false;
        }
        // Portals before 0.9 chose the request path themselves.
        if (const QString handle = reply.arguments().isEmpty() ? QString() : PathOf(reply.arguments()[0]);
            !handle.isEmpty() && handle != path)
            waiter.Listen(bus_, service_, handle);
        if (!waiter.Wait(kResponseTimeoutMs)) {
            JT6_OS_ERROR("global hotkeys: the desktop portal did not answer %s", qPrintable(method));
            return false;
        }
        // Copied even when the response is a refusal, so callers must check the return value
        // before using results.
        results = waiter.results;
        if (waiter.response != 0)
            JT6_OS_ERROR("global hotkeys: the desktop portal refused %s (response %u)", qPrintable(method),
                         waiter.response);
        return waiter.response == 0;
    }

    QDBusConnection bus_;
    QString service_;
    HotkeySink sink_;
    HotkeyDescriber describe_;
    QString sessionPath_;
    bool sessionOpen_ = false;
    // True from the start of Sync() to its end; it guards every path that the local event loops
    // can re-enter.
    bool syncing_ = false;
    unsigned requestCount_ = 0;
    std::map<int, Registration> registrations_;
    // Ids whose last registration the desktop refused.
    std::set<int> refused_;
    BindingListener listener_;
    std::set<int> changed_;
    // Holds the portal's shortcut ids, not registration ids; they are looked up at delivery, so a
    // hotkey removed in between is dropped.
    std::vector<QString> queued_;
    QTimer releaseTimer_;
    QTimer deliveryTimer_;
};

bool PortalOffersGlobalShortcuts(const std::string& service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromStdString(service), kPortalPath,
                                                      kPropertiesInterface, QStringLiteral("Get"));
    get.setArguments({QLatin1String(kShortcutsInterface), QStringLiteral("version")});
    // Blocks without an event loop for up to 5 seconds. A portal without this interface answers
    // with an error, so any normal reply counts as support; the version number is not looked at.
    const QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

PortalGlobalHotkeys::PortalGlobalHotkeys(HotkeySink sink, HotkeyDescriber describe, const std::string& service)
    : d(std::make_unique<Impl>(std::move(sink), std::move(describe), service))
{}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
PortalGlobalHotkeys::~PortalGlobalHotkeys() = default;

bool PortalGlobalHotkeys::Register(int id, uint32_t modifiers, uint32_t virtualKey)
{
    return d->Register(id, modifiers, virtualKey);
}

bool PortalGlobalHotkeys::Unregister(int id) { return d->Unregister(id); }

std::optional<HotkeyCombination> PortalGlobalHotkeys::DesktopBinding(int id) const { return d->DesktopBinding(id); }

void PortalGlobalHotkeys::SetBindingListener(BindingListener listener) { d->SetBindingListener(std::move(listener)); }

} // namespace jt6os

#include "PortalGlobalHotkeys.moc"
