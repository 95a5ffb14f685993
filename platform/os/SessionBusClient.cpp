/*
 * Sends board actions as blocking D-Bus calls over a private connection and turns the answers into
 * Reply values. The constructor opens the connection under a name, and Call finds it again by that
 * name. The public methods differ only in interface, member, arguments and timeout; ListSounds and
 * AddSound also decode what comes back, after checking its signature. A missing bus shows up only
 * at the first call, as NotRunning, because the constructor reports nothing.
 */
#include "platform/os/SessionBusClient.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace jt6os {

namespace {

// How long an instance has to answer; a transfer or a message box of its own
// does not hold a call up, so this is only reached by a hung instance.
constexpr int kCallTimeoutMs = 10000;
// An import decodes, resamples and measures the whole file first.
constexpr int kAddSoundTimeoutMs = 300000;

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Looks the connection up by name; for a name that is not open it gives a disconnected object,
// which Call tests for.
QDBusConnection Bus(const std::string& name) { return QDBusConnection(QString::fromStdString(name)); }

// Returns Ok with empty strings on success. `answer`, when given, is written only then, so callers
// must check the status before they read it.
SessionBusClient::Reply Call(const std::string& connection, const QString& interface, const QString& member,
                             const QList<QVariant>& args, QDBusMessage* answer = nullptr,
                             int timeoutMs = kCallTimeoutMs)
{
    using Status = SessionBusClient::Reply::Status;
    QDBusConnection bus = Bus(connection);
    if (!bus.isConnected())
        return {Status::NotRunning, {}, "no session bus: " + bus.lastError().message().toStdString()};
    QDBusMessage call = QDBusMessage::createMethodCall(ToQt(kBoardBusName), ToQt(kBoardObjectPath), interface, member);
    call.setArguments(args);
    // Never start anything through the bus: an instance runs or it does not.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        if (answer)
            *answer = reply;
        return {};
    }
    // A timeout arrives here too, as an error reply made by Qt, and counts as Failed. Only the two
    // errors that mean nobody owns the name become NotRunning.
    const std::string name = reply.errorName().toStdString();
    const bool absent =
        name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner";
    return {absent ? Status::NotRunning : Status::Failed, name, reply.errorMessage().toStdString()};
}

} // namespace

// The name depends on the pid alone, so a process may have one client at a time: the destructor
// closes the connection by that name.
SessionBusClient::SessionBusClient() : connectionName_("velkor-jt6-client-" + std::to_string(::getpid()))
{
    // The bus's thread starts here and keeps the mask it starts with: the
    // termination signals stay with the main thread, which is where the
    // program's loop waits for them if it starts after the call.
    sigset_t termination;
    sigemptyset(&termination);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, sig);
    sigset_t before;
    const bool masked = pthread_sigmask(SIG_BLOCK, &termination, &before) == 0;
    QDBusConnection::connectToBus(QDBusConnection::SessionBus, QString::fromStdString(connectionName_));
    // `before` was filled in only if blocking succeeded; otherwise there is nothing to restore.
    if (masked)
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SessionBusClient::~SessionBusClient() { QDBusConnection::disconnectFromBus(QString::fromStdString(connectionName_)); }

SessionBusClient::Reply SessionBusClient::Play(std::string_view sound)
{
    return Call(connectionName_, ToQt(kBoardInterface), QStringLiteral("Play"), {ToQt(sound)});
}

SessionBusClient::Reply SessionBusClient::Stop()
{
    return Call(connectionName_, ToQt(kBoardInterface), QStringLiteral("Stop"), {});
}

SessionBusClient::Reply SessionBusClient::SetVolume(std::uint32_t volume)
{
    // Volume is a property, so this goes to the standard Set method, which takes (ssv).
    // QDBusVariant makes the third argument a "v", and the uint inside it a "u", the one type the
    // service accepts for Volume.
    return Call(connectionName_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {ToQt(kBoardInterface), QStringLiteral("Volume"),
                 QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(volume))))});
}

SessionBusClient::Reply SessionBusClient::LoadIntoKey(std::string_view sound, std::uint32_t key)
{
    return Call(connectionName_, ToQt(kBoardInterface), QStringLiteral("LoadIntoKey"),
                {ToQt(sound), QVariant::fromValue(uint(key))});
}

// `sounds` is replaced only after a well-formed answer; on failure it keeps its contents.
SessionBusClient::Reply SessionBusClient::ListSounds(std::vector<RemoteSound>& sounds)
{
    QDBusMessage answer;
    Reply reply = Call(connectionName_, ToQt(kBoardInterface), QStringLiteral("ListSounds"), {}, &answer);
    if (reply.status != Reply::Status::Ok)
        return reply;
    const QList<QVariant> args = answer.arguments();
    // Checked before decoding, since the extraction below reads the fields blindly in the order u,
    // s, s, s, s.
    if (args.size() != 1 || answer.signature() != QLatin1String("a(ussss)"))
        return {Reply::Status::Failed, "org.freedesktop.DBus.Error.InvalidSignature",
                "ListSounds answered (" + answer.signature().toStdString() + ")"};
    const QDBusArgument list = qvariant_cast<QDBusArgument>(args[0]);
    sounds.clear();
    list.beginArray();
    while (!list.atEnd()) {
        uint id = 0;
        QString resourceName, caption, englishCaption, hotkey;
        list.beginStructure();
        list >> id >> resourceName >> caption >> englishCaption >> hotkey;
        list.endStructure();
        sounds.push_back({id, resourceName.toStdString(), caption.toStdString(), englishCaption.toStdString(),
                          hotkey.toStdString()});
    }
    list.endArray();
    return reply;
}

// `id` is set only when the reply is Ok.
SessionBusClient::Reply SessionBusClient::AddSound(std::string_view absolutePath, std::uint32_t& id)
{
    QDBusMessage answer;
    Reply reply = Call(connectionName_, ToQt(kBoardInterface), QStringLiteral("AddSound"), {ToQt(absolutePath)},
                       &answer, kAddSoundTimeoutMs);
    if (reply.status != Reply::Status::Ok)
        return reply;
    if (answer.signature() != QLatin1String("u"))
        return {Reply::Status::Failed, "org.freedesktop.DBus.Error.InvalidSignature",
                "AddSound answered (" + answer.signature().toStdString() + ")"};
    // The signature "u" guarantees exactly one argument, so index 0 exists.
    id = answer.arguments()[0].toUInt();
    return reply;
}

} // namespace jt6os
