/*
 * Publishes an IRemoteBoard as a D-Bus object and announces its changes. Register puts the nested
 * Object on the session bus and then takes the name; from then on messages arrive in
 * Object::handleMessage, which sorts them into introspection, properties, AddSound and the other
 * board methods. Requests go straight to the board, and its results become replies or named
 * errors. In the other direction, the owner calls PlaybackStarted, VolumeChanged and their
 * siblings, which send signals but do nothing until Register has succeeded. Property names and
 * types appear in the XML, in Property, in the GetAll list and in SetProperty, and have to agree.
 */
#include "platform/os/SessionBusService.h"

#include "platform/os/OsLog.h"

#include <QtCore/QTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

namespace {

using jt6os::RemoteFailure;
using jt6os::RemoteOutput;
using jt6os::RemoteResult;

// The list entry of ListSounds on the wire: (ussss).
struct WireSound {
    uint id = 0;
    QString resourceName, caption, englishCaption, hotkey;
};

// The field order here is the wire format: it gives the signature (ussss), which
// SessionBusClient::ListSounds checks and then reads in the same order. A change here has to be
// made there and in the XML as well.
QDBusArgument& operator<<(QDBusArgument& arg, const WireSound& sound)
{
    arg.beginStructure();
    arg << sound.id << sound.resourceName << sound.caption << sound.englishCaption << sound.hotkey;
    arg.endStructure();
    return arg;
}

// The service only sends this type, but qDBusRegisterMetaType needs both stream operators to
// exist.
const QDBusArgument& operator>>(const QDBusArgument& arg, WireSound& sound)
{
    arg.beginStructure();
    arg >> sound.id >> sound.resourceName >> sound.caption >> sound.englishCaption >> sound.hotkey;
    arg.endStructure();
    return arg;
}

// The list entry of ListOutputs on the wire: (ss).
struct WireOutput {
    QString name, description;
};

// Gives (ss), name first, as the XML declares for ListOutputs.
QDBusArgument& operator<<(QDBusArgument& arg, const WireOutput& output)
{
    arg.beginStructure();
    arg << output.name << output.description;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, WireOutput& output)
{
    arg.beginStructure();
    arg >> output.name >> output.description;
    arg.endStructure();
    return arg;
}

} // namespace

// The macro has to stand at global scope, outside jt6os.
Q_DECLARE_METATYPE(WireSound)
Q_DECLARE_METATYPE(WireOutput)

namespace jt6os {

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The interface's introspection data, also served for Introspect.
const char* const kInterfaceXml = R"xml(  <interface name="com.velkor.jt6.Board">
    <method name="Play">
      <arg name="sound" type="s" direction="in"/>
    </method>
    <method name="Stop"/>
    <method name="ListSounds">
      <arg name="sounds" type="a(ussss)" direction="out"/>
    </method>
    <method name="LoadIntoKey">
      <arg name="sound" type="s" direction="in"/>
      <arg name="key" type="u" direction="in"/>
    </method>
    <method name="AddSound">
      <arg name="path" type="s" direction="in"/>
      <arg name="id" type="u" direction="out"/>
    </method>
    <method name="ListOutputs">
      <arg name="outputs" type="a(ss)" direction="out"/>
    </method>
    <property name="Volume" type="u" access="readwrite">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <property name="HotkeysEnabled" type="b" access="readwrite">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <property name="Playing" type="u" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <property name="Output" type="s" access="readwrite">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <property name="VirtualMicrophone" type="b" access="readwrite">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <property name="OverlappingSounds" type="b" access="readwrite">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="true"/>
    </property>
    <signal name="PlaybackStarted">
      <arg name="id" type="u"/>
    </signal>
    <signal name="PlaybackStopped">
      <arg name="id" type="u"/>
    </signal>
  </interface>
)xml";

// Like the XML above, a fragment without a root element; Introspection joins the two into one
// document.
const char* const kStandardXml = R"xml(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Peer">
    <method name="Ping"/>
    <method name="GetMachineId">
      <arg name="machine_uuid" type="s" direction="out"/>
    </method>
  </interface>
)xml";

// For failed results only: a result without a failure would give an error with an empty name.
QDBusMessage ErrorReply(const QDBusMessage& call, const RemoteResult& result)
{
    return call.createErrorReply(ToQt(BoardErrorName(result.failure)), QString::fromStdString(result.message));
}

} // namespace

// Callers tell failures apart by these names, so they are part of the interface. The switch has no
// default, which lets a compiler with switch warnings point out an enumerator that was added
// without a name; the return after it covers values outside the enumeration.
std::string BoardErrorName(RemoteFailure failure)
{
    switch (failure) {
    case RemoteFailure::None: return {};
    case RemoteFailure::UnknownSound: return "com.velkor.jt6.Error.UnknownSound";
    case RemoteFailure::Playback: return "com.velkor.jt6.Error.Playback";
    case RemoteFailure::NoDevice: return "com.velkor.jt6.Error.NoDevice";
    case RemoteFailure::InvalidArgs: return "org.freedesktop.DBus.Error.InvalidArgs";
    case RemoteFailure::SoundRefused: return "com.velkor.jt6.Error.SoundRefused";
    }
    return {};
}

// The object at /com/velkor/jt6: every message to it is decoded here.
class SessionBusService::Object final : public QDBusVirtualObject {
public:
    explicit Object(IRemoteBoard& board) : board_(board) {}

    // Returns the board's interface alone. The complete document, with the standard interfaces, is
    // what Introspection builds for a caller of Introspect.
    QString introspect(const QString&) const override { return QString::fromUtf8(kInterfaceXml); }

    // True means the message has been dealt with; false leaves it to Qt D-Bus to answer.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        const QString interface = message.interface();
        if (interface == kIntrospectableInterface && message.member() == QLatin1String("Introspect")) {
            bus.send(message.createReply(Introspection()));
            return true;
        }
        if (interface == kPropertiesInterface) {
            bus.send(OnProperties(message));
            return true;
        }
        // D-Bus lets a caller leave the interface out; such a call is taken as one to the board's
        // own interface.
        if (!interface.isEmpty() && interface != ToQt(kBoardInterface))
            return false;
        // Kept apart from OnBoardMethod, whose reply is sent as soon as it returns, because the
        // answer to AddSound has to wait for the import.
        if (message.member() == QLatin1String("AddSound")) {
            OnAddSound(message);
            return true;
        }
        bus.send(OnBoardMethod(message));
        return true;
    }

    // Sends PropertiesChanged for one property.
    void EmitChanged(const QString& name, const QVariant& value)
    {
        // The signal carries the interface, a map of new values and a list of names whose value
        // must be fetched. The list stays empty because the value travels along: volume 40 goes
        // out as the board's interface, {Volume: 40} and an empty list.
        QDBusMessage signal = QDBusMessage::createSignal(ToQt(kBoardObjectPath), kPropertiesInterface,
                                                         QStringLiteral("PropertiesChanged"));
        signal << ToQt(kBoardInterface) << QVariantMap{{name, value}} << QStringList{};
        QDBusConnection::sessionBus().send(signal);
    }

    void EmitSignal(const char* name, uint id)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(ToQt(kBoardObjectPath), ToQt(kBoardInterface), QString::fromLatin1(name));
        // The argument is a uint so that it goes out as "u", the type the XML gives both signals.
        signal << id;
        QDBusConnection::sessionBus().send(signal);
    }

private:
    static QString Introspection()
    {
        return QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                              "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n")
               + QString::fromUtf8(kInterfaceXml) + QString::fromUtf8(kStandardXml) + QStringLiteral("</node>\n");
    }

    // Compares the exact D-Bus types. A match also proves how many arguments there are, which is
    // what lets the handlers index `args` without checking its size.
    static bool HasSignature(const QDBusMessage& message, const char* signature)
    {
        return message.signature() == QLatin1String(signature);
    }

    // The text names both signatures: LoadIntoKey called with just a string gives "LoadIntoKey
    // takes (su), not (s)".
    static QDBusMessage BadArguments(const QDBusMessage& message, const char* wanted)
    {
        return message.createErrorReply(QDBusError::InvalidArgs,
                                        QStringLiteral("%1 takes (%2), not (%3)")
                                            .arg(message.member(), QLatin1String(wanted), message.signature()));
    }

    // Produces the one reply for a board method, which handleMessage then sends. The board is
    // called directly from here, so a slow board call holds the reply up.
    QDBusMessage OnBoardMethod(const QDBusMessage& message)
    {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (member == QLatin1String("Play")) {
            if (!HasSignature(message, "s"))
                return BadArguments(message, "s");
            const RemoteResult result = board_.Play(args[0].toString().toStdString());
            return result ? message.createReply() : ErrorReply(message, result);
        }
        if (member == QLatin1String("Stop")) {
            board_.Stop();
            return message.createReply();
        }
        if (member == QLatin1String("ListSounds")) {
            QList<WireSound> list;
            for (const RemoteSound& sound : board_.ListSounds())
                list.push_back({sound.id, QString::fromStdString(sound.resourceName),
                                QString::fromStdString(sound.caption), QString::fromStdString(sound.englishCaption),
                                QString::fromStdString(sound.hotkey)});
            // A board without sounds still answers with an empty array of signature a(ussss),
            // because the element type was registered in Register; the client's signature check
            // therefore holds for an empty list too.
            return message.createReply(QVariant::fromValue(list));
        }
        if (member == QLatin1String("ListOutputs")) {
            QList<WireOutput> list;
            for (const RemoteOutput& output : board_.ListOutputs())
                list.push_back({QString::fromStdString(output.name), QString::fromStdString(output.description)});
            return message.createReply(QVariant::fromValue(list));
        }
        if (member == QLatin1String("LoadIntoKey")) {
            if (!HasSignature(message, "su"))
                return BadArguments(message, "su");
            const uint key = args[1].toUInt();
            std::uint32_t id = 0;
            // Resolves the sound's text to `id` and finds out whether the load is refused while an
            // error can still be sent. What happens in the later LoadIntoKey call no longer
            // reaches the caller.
            const RemoteResult result = board_.PrepareKeyLoad(args[0].toString().toStdString(), key, id);
            if (!result)
                return ErrorReply(message, result);
            // The transfer window runs a loop of its own: the caller has its
            // answer first.
            QTimer::singleShot(0, this, [this, id, key] { board_.LoadIntoKey(id, key); });
            // handleMessage sends this before the event loop gets to the timer. Since the timer
            // has this object as its context, it is dropped if the service is destroyed first, and
            // the board is not called.
            return message.createReply();
        }
        // A misspelt method name ends here, as does a board property name used as a method.
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("no method %1 in %2").arg(member, ToQt(kBoardInterface)));
    }

    // Answered once the import finished, which may take a while for a long
    // file; the board goes on taking calls meanwhile.
    void OnAddSound(const QDBusMessage& message)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!HasSignature(message, "s")) {
            bus.send(BadArguments(message, "s"));
            return;
        }
        const QString path = message.arguments()[0].toString();
        // A relative path would be resolved against this process's working directory, not the
        // caller's, and could name a different file.
        if (!path.startsWith(QLatin1Char('/'))) {
            bus.send(message.createErrorReply(QDBusError::InvalidArgs,
                                              QStringLiteral("AddSound takes an absolute path, not \"%1\"").arg(path)));
            return;
        }
        // Tells Qt D-Bus that the reply comes later, so that it makes none of its own. The
        // callback below then has to run once for the caller to be answered; if it does not, the
        // caller waits until its own timeout, 300 seconds in SessionBusClient.
        message.setDelayedReply(true);
        // The answer needs only the call: it goes out even when the service
        // has gone meanwhile.
        board_.AddSound(path.toStdString(), [message](const RemoteResult& result, std::uint32_t id) {
            QDBusConnection::sessionBus().send(result ? message.createReply(QVariant::fromValue(uint(id)))
                                                      : ErrorReply(message, result));
        });
    }

    // Reads the value from the board at each call; nothing is cached. The casts to uint fix the
    // wire type as "u". An unknown name gives an invalid QVariant, which Get turns into an
    // UnknownProperty error.
    QVariant Property(const QString& name) const
    {
        if (name == QLatin1String("Volume"))
            return QVariant::fromValue(uint(board_.Volume()));
        if (name == QLatin1String("HotkeysEnabled"))
            return QVariant::fromValue(board_.HotkeysEnabled());
        if (name == QLatin1String("Playing"))
            return QVariant::fromValue(uint(board_.Playing()));
        if (name == QLatin1String("Output"))
            return QVariant::fromValue(QString::fromStdString(board_.Output()));
        if (name == QLatin1String("VirtualMicrophone"))
            return QVariant::fromValue(board_.VirtualMicrophone());
        if (name == QLatin1String("OverlappingSounds"))
            return QVariant::fromValue(board_.OverlappingSounds());
        return {};
    }

    // Answers the standard Properties calls. `ours` tells whether the first argument names the
    // board's interface; it is worked out before the signature is checked, hence the test for an
    // empty list.
    QDBusMessage OnProperties(const QDBusMessage& message)
    {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        const bool ours = !args.isEmpty() && args[0].toString() == ToQt(kBoardInterface);
        if (member == QLatin1String("GetAll")) {
            if (!HasSignature(message, "s"))
                return BadArguments(message, "s");
            // For another interface the map stays empty, and the caller gets an empty answer
            // instead of an error. Every name in the list below must be one that Property knows,
            // or an invalid value would end up in the map.
            QVariantMap all;
            if (ours)
                for (const char* name :
                     {"Volume", "HotkeysEnabled", "Playing", "Output", "VirtualMicrophone", "OverlappingSounds"})
                    all.insert(QString::fromLatin1(name), Property(QString::fromLatin1(name)));
            return message.createReply(all);
        }
        if (member == QLatin1String("Get")) {
            if (!HasSignature(message, "ss"))
                return BadArguments(message, "ss");
            // Another interface and an unknown name both end as an invalid value, so one check
            // answers both with UnknownProperty.
            const QVariant value = ours ? Property(args[1].toString()) : QVariant();
            if (!value.isValid())
                return message.createErrorReply(QDBusError::UnknownProperty,
                                                QStringLiteral("no property %1").arg(args[1].toString()));
            // Get has to answer with a "v". Without the QDBusVariant the bare value would go out,
            // for example as "u". GetAll needs no such wrapping, since a QVariantMap is sent as
            // a{sv} by itself.
            return message.createReply(QVariant::fromValue(QDBusVariant(value)));
        }
        if (member == QLatin1String("Set")) {
            if (!HasSignature(message, "ssv"))
                return BadArguments(message, "ssv");
            // The new value is unpacked from its variant so that SetProperty sees the type the
            // caller sent. For another interface the name is passed as an empty QString, which
            // matches no property and ends as UnknownProperty.
            return SetProperty(message, ours ? args[1].toString() : QString(),
                               qvariant_cast<QDBusVariant>(args[2]).variant());
        }
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("no method %1 in %2").arg(member, kPropertiesInterface));
    }

    // Checks type and range before the board is touched, so a refused Set changes nothing. It
    // sends no PropertiesChanged itself: that goes out only when the owner reports the change
    // through the notification methods below.
    QDBusMessage SetProperty(const QDBusMessage& message, const QString& name, const QVariant& value)
    {
        if (name == QLatin1String("Volume")) {
            // The type is compared exactly because QVariant would otherwise convert: the string
            // "50" or a signed 50 would pass toUInt, but both are refused here. For a uint, 100 is
            // accepted and 101 is not.
            if (value.metaType() != QMetaType::fromType<uint>() || value.toUInt() > 100)
                return message.createErrorReply(QDBusError::InvalidArgs,
                                                QStringLiteral("Volume is a number (u) from 0 to 100"));
            board_.SetVolume(value.toUInt());
            return message.createReply();
        }
        if (name == QLatin1String("HotkeysEnabled")) {
            // toBool would also accept numbers and strings, so the type is checked first.
            if (value.metaType() != QMetaType::fromType<bool>())
                return message.createErrorReply(QDBusError::InvalidArgs,
                                                QStringLiteral("HotkeysEnabled is a boolean (b)"));
            board_.SetHotkeysEnabled(value.toBool());
            return message.createReply();
        }
        if (name == QLatin1String("Output")) {
            if (value.metaType() != QMetaType::fromType<QString>())
                return message.createErrorReply(
                    QDBusError::InvalidArgs, QStringLiteral("Output is an output's name (s), empty for the default"));
            // The board may refuse the name; its reason then goes back as a named error instead of
            // an empty reply.
            const RemoteResult result = board_.SetOutput(value.toString().toStdString());
            return result ? message.createReply() : ErrorReply(message, result);
        }
        // The two share the type check but not the outcome: setting OverlappingSounds cannot fail,
        // while VirtualMicrophone returns a result that may hold an error.
        if (name == QLatin1String("VirtualMicrophone") || name == QLatin1String("OverlappingSounds")) {
            if (value.metaType() != QMetaType::fromType<bool>())
                return message.createErrorReply(QDBusError::InvalidArgs,
                                                QStringLiteral("%1 is a boolean (b)").arg(name));
            if (name == QLatin1String("OverlappingSounds")) {
                board_.SetOverlappingSounds(value.toBool());
                return message.createReply();
            }
            const RemoteResult result = board_.SetVirtualMicrophone(value.toBool());
            return result ? message.createReply() : ErrorReply(message, result);
        }
        // Named separately so that the caller learns the property exists but cannot be set, rather
        // than getting UnknownProperty.
        if (name == QLatin1String("Playing"))
            return message.createErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("Playing is read-only"));
        return message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no property %1").arg(name));
    }

    IRemoteBoard& board_;
};

// Only creates the object; nothing is visible on the bus before Register.
SessionBusService::SessionBusService(IRemoteBoard& board) : object_(std::make_unique<Object>(board)) {}

// Gives up the name before the object, so a program calling at that moment finds no owner instead
// of an owner without the object. When Register failed or was not called, there is nothing to give
// back.
SessionBusService::~SessionBusService()
{
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(ToQt(kBoardBusName));
    bus.unregisterObject(ToQt(kBoardObjectPath));
}

// The object goes on the bus before the name is taken, so that whoever sees the name can already
// call the object. If the name cannot be had, the object is taken off again and `registered_`
// stays false.
bool SessionBusService::Register()
{
    // Qt D-Bus can only marshal types registered with it. Both the element and its QList are
    // needed, since ListSounds and ListOutputs send the lists; without this their replies could
    // not be built.
    qDBusRegisterMetaType<WireSound>();
    qDBusRegisterMetaType<QList<WireSound>>();
    qDBusRegisterMetaType<WireOutput>();
    qDBusRegisterMetaType<QList<WireOutput>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        JT6_OS_ERROR("no session bus (%s); the board cannot be controlled from other programs",
                     bus.lastError().message().toUtf8().constData());
        return false;
    }
    if (!bus.registerVirtualObject(ToQt(kBoardObjectPath), object_.get())) {
        JT6_OS_ERROR("the object %.*s cannot be registered on the session bus", int(kBoardObjectPath.size()),
                     kBoardObjectPath.data());
        return false;
    }
    // Without queueing: a second process never takes the name over later.
    const auto reply = bus.interface()->registerService(ToQt(kBoardBusName), QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply means that the bus call itself failed; any other value than
    // ServiceRegistered means that the name was not obtained.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        JT6_OS_ERROR("the session-bus name %.*s is taken; the board cannot be controlled from other programs",
                     int(kBoardBusName.size()), kBoardBusName.data());
        bus.unregisterObject(ToQt(kBoardObjectPath));
        return false;
    }
    // From here on the notification methods below send.
    registered_ = true;
    return true;
}

// Reports a start twice, for both kinds of listener: sound 7 gives the signal PlaybackStarted(7)
// and then a PropertiesChanged with Playing = 7.
void SessionBusService::PlaybackStarted(std::uint32_t id)
{
    if (!registered_)
        return;
    object_->EmitSignal("PlaybackStarted", id);
    object_->EmitChanged(QStringLiteral("Playing"), QVariant::fromValue(uint(id)));
}

void SessionBusService::PlaybackStopped(std::uint32_t id)
{
    if (!registered_)
        return;
    object_->EmitSignal("PlaybackStopped", id);
    // The signal above carries the id that stopped, the property change carries 0. The literal is
    // 0u because a plain 0 would go out as a signed "i" instead of the declared "u".
    object_->EmitChanged(QStringLiteral("Playing"), QVariant::fromValue(0u));
}

// Sends the value it is given and does not ask the board again, so the caller must pass the new
// volume. The same holds for the notifications that follow.
void SessionBusService::VolumeChanged(std::uint32_t volume)
{
    if (registered_)
        object_->EmitChanged(QStringLiteral("Volume"), QVariant::fromValue(uint(volume)));
}

void SessionBusService::HotkeysEnabledChanged(bool on)
{
    if (registered_)
        object_->EmitChanged(QStringLiteral("HotkeysEnabled"), QVariant::fromValue(on));
}

// The name is taken as UTF-8, as in Property, so a listener gets the same string as from Get.
void SessionBusService::OutputChanged(const std::string& name)
{
    if (registered_)
        object_->EmitChanged(QStringLiteral("Output"), QVariant::fromValue(QString::fromStdString(name)));
}

void SessionBusService::VirtualMicrophoneChanged(bool on)
{
    if (registered_)
        object_->EmitChanged(QStringLiteral("VirtualMicrophone"), QVariant::fromValue(on));
}

void SessionBusService::OverlappingSoundsChanged(bool on)
{
    if (registered_)
        object_->EmitChanged(QStringLiteral("OverlappingSounds"), QVariant::fromValue(on));
}

} // namespace jt6os
