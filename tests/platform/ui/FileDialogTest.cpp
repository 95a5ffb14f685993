// The sound-file dialog on a session bus of the test's own: through a fake
// desktop portal's FileChooser, the way a desktop answers, and through Qt's
// own dialog when no portal runs.
#include "platform/ui/SFileDialog.h"
#include "tests/e2e/remote/PrivateBus.h"
#include "tests/platform/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// A desktop portal that offers FileChooser only: OpenFile answers with the
// request path the caller's token gives, then the Response it is told to.
class FakeFileChooser final : public QDBusVirtualObject {
public:
    explicit FakeFileChooser(QDBusConnection bus) : bus_(std::move(bus)) {}

    QString introspect(const QString&) const override { return {}; }
    // Returning true tells Qt the call was answered here; false leaves Qt to send the error reply
    // for an unknown call.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        // Whichever property is asked for, the answer is the same unsigned 3, wrapped in a variant
        // because that is the type Get returns on D-Bus.
        if (message.member() == QLatin1String("Get")) {
            bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(3u)))));
            return true;
        }
        if (message.member() != QLatin1String("OpenFile"))
            return false;
        const QList<QVariant> args = message.arguments();
        title = args.value(1).toString();
        // A map inside a message arrives still marshalled, so it has to be unpacked with
        // qdbus_cast. Argument 0, the parent window, is not looked at.
        options = qdbus_cast<QVariantMap>(args.value(2));
        // The request path holds the caller's unique bus name without its colon and with dots as
        // underscores: ":1.42" with the token "t" gives
        // "/org/freedesktop/portal/desktop/request/1_42/t".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/')
                                + options.value("handle_token").toString();
        // The method reply carries only the request path; the user's choice follows as a signal on
        // that path.
        bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        // The uris are sent whatever the answer is, so a caller has to go by the answer and not by
        // whether the list is empty.
        response << answer << QVariantMap{{QStringLiteral("uris"), uris}};
        bus_.send(response);
        return true;
    }

    // The response code of the next request: 0 for a choice made, 1 for a cancel.
    uint answer = 0;
    QStringList uris;
    // Title and options are kept from the latest OpenFile call, for the test to compare with what
    // it asked for.
    QString title;
    QVariantMap options;

private:
    // Copies of a QDBusConnection share one connection, so replies leave on the connection the
    // object is registered on.
    QDBusConnection bus_;
};

// Runs `onShown` once a file dialog shows.
class ShowWatch final : public QObject {
public:
    explicit ShowWatch(std::function<void(QFileDialog&)> onShown) : onShown_(std::move(onShown))
    {
        // The filter sits on the application because the dialog is created inside the code under
        // test, where the test has no pointer to it.
        qApp->installEventFilter(this);
    }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The exchange empties onShown_, so a later Show event finds nothing to run. The callback
        // waits for the next pass of the event loop, when the dialog has finished showing, and it
        // is dropped if the dialog is destroyed first.
        if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && event->type() == QEvent::Show && onShown_)
            QTimer::singleShot(0, dialog, [dialog, shown = std::exchange(onShown_, nullptr)] { shown(*dialog); });
        // The event is only observed; false lets it go on to the dialog.
        return false;
    }

private:
    std::function<void(QFileDialog&)> onShown_;
};

class FileDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bus_ = new jt6test::PrivateBus;
        // Before the first use of the session bus.
        const std::string address = bus_->env().substr(bus_->env().find('=') + 1);
        // The address is everything after the first '=', as D-Bus addresses contain that sign too:
        // "NAME=unix:path=/x" gives "unix:path=/x".
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        jt6test::UiTestApp();
    }
    static void TearDownTestSuite()
    {
        delete bus_;
        bus_ = nullptr;
    }
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so a missing bus or
        // display shows up as itself and not as a dialog that never answers.
        ASSERT_TRUE(bus_->ok()) << "dbus-daemon cannot start a session bus";
        ASSERT_TRUE(jt6test::UiTestApp().IsValid()) << "no display";
    }

    // Opens the dialog and runs the loop until it reports, or 10 s pass.
    std::optional<std::vector<std::string>> Choose()
    {
        // Stays empty when nothing is reported in time, which differs from a cancelled dialog that
        // reports an empty list.
        std::optional<std::vector<std::string>> chosen;
        QEventLoop loop;
        SOUI::OpenSoundFilesDialog(0, "Add sounds", [&](std::vector<std::string> paths) {
            chosen = std::move(paths);
            loop.quit();
        });
        // The loop is the timer's context object, so a timer left over after an early answer goes
        // away with it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return chosen;
    }

    static inline jt6test::PrivateBus* bus_ = nullptr;
};

TEST_F(FileDialogTest, ThePortalsChoiceComesBackAsLocalPathsAndACancelAsNone)
{
    // A named connection of its own makes the portal a separate peer on the bus, apart from the
    // default session connection.
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
    FakeFileChooser portal(portalBus);
    // On a thread of its own: the dialog asks whether a portal runs with a call that blocks the UI thread.
    QThread thread;
    thread.start();
    portal.moveToThread(&thread);
    ASSERT_TRUE(portalBus.registerVirtualObject(kPortalPath, &portal));
    // The name is claimed last, since it is what makes the portal visible to callers; the object
    // is already in place to answer them.
    ASSERT_TRUE(portalBus.registerService(kPortalService));

    // Percent escapes are decoded, so "Air%20horn" becomes "Air horn", and the https entry is
    // dropped because it names no local file. Two of the three remain.
    portal.uris = {QStringLiteral("file:///home/u/Air%20horn.wav"), QStringLiteral("file:///home/u/b.flac"),
                   QStringLiteral("https://example.org/c.mp3")};
    EXPECT_EQ(Choose(), (std::vector<std::string>{"/home/u/Air horn.wav", "/home/u/b.flac"}));
    EXPECT_EQ(portal.title, QStringLiteral("Add sounds"));
    EXPECT_TRUE(portal.options.value("multiple").toBool());
    EXPECT_TRUE(portal.options.contains("filters"));

    // The uris are still set from the run before, so the empty result comes from the response code
    // alone.
    portal.answer = 1;
    EXPECT_EQ(Choose(), std::vector<std::string>{}) << "cancelled";

    // Giving the name back lets a later test on the same bus find no portal.
    portalBus.unregisterService(kPortalService);
    portalBus.unregisterObject(kPortalPath);
    QDBusConnection::disconnectFromBus("fake-portal");
    // The thread must have finished before its QThread is destroyed at the end of the scope, which
    // happens before portal is destroyed.
    thread.quit();
    thread.wait();
}

TEST_F(FileDialogTest, WithoutAPortalQtsOwnDialogOpensForSeveralExistingSoundFiles)
{
    bool shown = false;
    // Installed before Choose, because the dialog opens and closes within that call.
    ShowWatch watch([&](QFileDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add sounds"));
        // value(0) gives an empty string when there are no filters, so that case fails the check
        // instead of reading past the list.
        EXPECT_TRUE(dialog.nameFilters().value(0).contains(QStringLiteral("*.flac"))) << "sound files first";
        dialog.reject();
    });
    EXPECT_EQ(Choose(), std::vector<std::string>{}) << "cancelled";
    // An empty list says only that nothing was chosen; this flag proves that a dialog was there to
    // cancel.
    EXPECT_TRUE(shown) << "no file dialog showed";
}

} // namespace
