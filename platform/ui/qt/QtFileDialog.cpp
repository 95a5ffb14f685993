// The sound-file dialog: the desktop portal's FileChooser when the session
// runs one (the file chooser of the user's own desktop, also inside a
// sandbox), else Qt's own non-native dialog.
#include "platform/ui/SFileDialog.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/qt/QtHostWidget.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

namespace {

// One pattern of a portal filter: 0 a glob, 1 a MIME type.
struct PortalPattern {
    uint type = 0;
    QString pattern;
};

// A named filter of the portal's "filters" option, a(sa(us)).
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

QDBusArgument& operator<<(QDBusArgument& arg, const PortalPattern& p)
{
    arg.beginStructure();
    arg << p.type << p.pattern;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalPattern& p)
{
    arg.beginStructure();
    arg >> p.type >> p.pattern;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const PortalFilter& f)
{
    arg.beginStructure();
    arg << f.name << f.patterns;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalFilter& f)
{
    arg.beginStructure();
    arg >> f.name >> f.patterns;
    arg.endStructure();
    return arg;
}

} // namespace

Q_DECLARE_METATYPE(PortalPattern)
Q_DECLARE_METATYPE(PortalFilter)

namespace SOUI {

namespace {

using Done = std::function<void(std::vector<std::string>)>;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The extensions of the formats the sound import reads.
constexpr const char* kSoundExtensions[] = {"wav",  "flac", "ogg", "oga", "opus", "mp3",  "aif", "aiff",
                                            "aifc", "au",   "snd", "caf", "w64",  "rf64", "voc", "wv"};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList SoundGlobs()
{
    QStringList globs;
    for (const char* ext : kSoundExtensions) {
        globs << QStringLiteral("*.%1").arg(QLatin1String(ext));
        globs << QStringLiteral("*.%1").arg(QString::fromLatin1(ext).toUpper());
    }
    return globs;
}

// The owner's native widget, when it is a live host.
QWidget* OwnerWidget(HWND owner)
{
    SApplication* app = SApplication::Instance();
    SHostWnd* host = (owner && app) ? app->HostFromHandle(owner) : nullptr;
    return host ? qt::HostWidgetOf(*host) : nullptr;
}

// "x11:<window id>" on X11, where the portal can make its dialog transient
// for the owner; nothing elsewhere.
QString ParentWindowId(QWidget* owner)
{
    if (!owner || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:%1").arg(quintptr(owner->winId()), 0, 16);
}

// The part of a request path that names this connection.
QString SenderPart(const QDBusConnection& bus)
{
    QString sender = bus.baseService();
    sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

void OpenQtDialog(QWidget* owner, const QString& title, Done done)
{
    auto* dialog = new QFileDialog(owner, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({QFileDialog::tr("Sound files (%1)").arg(SoundGlobs().join(QLatin1Char(' '))),
                            QFileDialog::tr("All files (*)")});
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    auto shared = std::make_shared<Done>(std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, shared](int result) {
        std::vector<std::string> paths;
        if (result == QDialog::Accepted)
            for (const QString& file : dialog->selectedFiles())
                paths.push_back(file.toStdString());
        if (*shared)
            std::exchange(*shared, nullptr)(std::move(paths));
    });
    dialog->open();
}

// One OpenFile request: it hears the request's Response and calls `done`
// once, then deletes itself. A request the portal refuses falls back to
// Qt's dialog.
class PortalRequest final : public QObject {
    Q_OBJECT

public:
    PortalRequest(QWidget* owner, QString title, Done done)
        : bus_(QDBusConnection::sessionBus()), owner_(owner), title_(std::move(title)), done_(std::move(done))
    {}

    ~PortalRequest() override { StopListening(); }

    void Start()
    {
        static int serial = 0;
        const QString token = QStringLiteral("velkorjt6_open_%1").arg(++serial);
        // Listening before the call, on the path the portal will use, so that
        // no answer is missed.
        Listen(kPortalPath + QStringLiteral("/request/") + SenderPart(bus_) + QLatin1Char('/') + token);

        PortalFilter sounds{QObject::tr("Sound files"), {{1, QStringLiteral("audio/*")}}};
        for (const QString& glob : SoundGlobs())
            sounds.patterns.push_back({0, glob});
        const PortalFilter all{QObject::tr("All files"), {{0, QStringLiteral("*")}}};
        QVariantMap options{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("multiple"), true},
                            {QStringLiteral("modal"), true},
                            {QStringLiteral("filters"), QVariant::fromValue(QList<PortalFilter>{sounds, all})},
                            {QStringLiteral("current_filter"), QVariant::fromValue(sounds)}};
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kFileChooserInterface,
                                                           QStringLiteral("OpenFile"));
        call << ParentWindowId(owner_) << title_ << options;
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                SOUI_LOG_ERROR("the desktop's file chooser refused to open (" + reply.error().message().toStdString()
                               + "); Qt's dialog opens instead");
                FallBack();
                return;
            }
            // Older portals answer on a path of their own choosing.
            if (reply.value().path() != listening_)
                Listen(reply.value().path());
        });
    }

private slots:
    void OnResponse(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        std::vector<std::string> paths;
        // 0: chosen; 1: cancelled; 2: ended otherwise.
        if (args.size() >= 2 && args[0].toUInt() == 0) {
            const QVariantMap results = qdbus_cast<QVariantMap>(args[1]);
            for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
                const QUrl url(uri);
                if (url.isLocalFile())
                    paths.push_back(url.toLocalFile().toStdString());
            }
        }
        Finish(std::move(paths));
    }

private:
    void Listen(const QString& path)
    {
        StopListening();
        listening_ = path;
        bus_.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(OnResponse(QDBusMessage)));
    }

    void StopListening()
    {
        if (!listening_.isEmpty())
            bus_.disconnect(kPortalService, listening_, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(OnResponse(QDBusMessage)));
        listening_.clear();
    }

    void FallBack()
    {
        StopListening();
        OpenQtDialog(owner_, title_, std::exchange(done_, nullptr));
        deleteLater();
    }

    void Finish(std::vector<std::string> paths)
    {
        StopListening();
        if (done_)
            std::exchange(done_, nullptr)(std::move(paths));
        deleteLater();
    }

    QDBusConnection bus_;
    QPointer<QWidget> owner_;
    QString title_;
    Done done_;
    QString listening_;
};

// Whether the session's portal offers FileChooser (it answers for the
// interface's version property).
bool PortalOffersFileChooser()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kFileChooserInterface << QStringLiteral("version");
    // Never start a portal for this: one runs or the Qt dialog opens.
    get.setAutoStartService(false);
    constexpr int kAnswerMs = 2000;
    return bus.call(get, QDBus::Block, kAnswerMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

void OpenSoundFilesDialog(HWND owner, std::string_view title, std::function<void(std::vector<std::string>)> done)
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalPattern>();
        qDBusRegisterMetaType<QList<PortalPattern>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
    QWidget* widget = OwnerWidget(owner);
    // The caller hears of the choice from the event loop, never from inside this call.
    QTimer::singleShot(0, [widget = QPointer<QWidget>(widget), title = Text(title), done = std::move(done)]() mutable {
        if (PortalOffersFileChooser())
            (new PortalRequest(widget, title, std::move(done)))->Start();
        else
            OpenQtDialog(widget, title, std::move(done));
    });
}

} // namespace SOUI

#include "QtFileDialog.moc"
