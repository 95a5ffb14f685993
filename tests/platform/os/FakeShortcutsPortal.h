#pragma once

// A GlobalShortcuts portal of the test's own on the session bus, on a
// connection and a thread of its own, so that the service under test talks
// to it as to a desktop's portal.

#include <QDBusConnection>
#include <QString>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace jt6test {

class FakeShortcutsPortal {
public:
    enum class Binding {
        // KDE Plasma's: binds the shortcuts given to CreateSession;
        // BindShortcuts answers with an empty list and binds nothing.
        // Reports triggers in Plasma's words, a held one as bound, and comes
        // with a shortcut daemon (org.kde.kglobalaccel) that tells the truth.
        SessionOptions,
        // Ignores CreateSession's shortcuts; BindShortcuts binds them.
        BindShortcuts,
        // A portal without the GlobalShortcuts interface.
        NoInterface,
    };

    struct Shortcut {
        std::string description;
        std::string trigger; // what the desktop reports as bound; empty: nothing
        bool hasKey = true;  // what the desktop really bound
    };

    // The binding's name in the names of parameterised tests.
    static const char* NameOf(Binding binding);

    // Serves on a connection of its own; with a `wellKnownName`, also owns it.
    explicit FakeShortcutsPortal(Binding binding, const QString& wellKnownName = {});
    ~FakeShortcutsPortal();
    FakeShortcutsPortal(const FakeShortcutsPortal&) = delete;
    FakeShortcutsPortal& operator=(const FakeShortcutsPortal&) = delete;

    // The bus name to reach it under.
    std::string Service() const;
    // Whether it got the well-known name it was asked to own.
    bool OwnsName() const { return ownsName_; }
    // A trigger another component holds: the desktop binds nothing to it.
    void Hold(const std::string& trigger);

    // The open sessions' paths.
    std::set<std::string> Sessions() const;
    // The shortcuts of the open session at `session` by id.
    std::map<std::string, Shortcut> ShortcutsOf(const std::string& session) const;
    // The one open session's shortcuts; empty when none or several are open.
    std::map<std::string, Shortcut> Bound() const;

    // Sends Activated for a shortcut of the open session.
    void Activate(const std::string& shortcutId);
    // Binds a shortcut to another trigger, as the desktop's settings do, and
    // sends ShortcutsChanged.
    void Rebind(const std::string& shortcutId, const std::string& trigger);

    class Object;

private:
    QThread thread_;
    QDBusConnection bus_;
    std::unique_ptr<Object> object_;
    QString wellKnownName_;
    bool ownsName_ = false;
    bool ownsKglobalaccel_ = false;
};

} // namespace jt6test
