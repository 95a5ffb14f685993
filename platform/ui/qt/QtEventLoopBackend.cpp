// The UI thread's waiting, waking, frame timer and descriptor readiness on
// Qt's event loop; the loop's logic is in EventLoop.cpp.
#include "platform/ui/qt/QtEventLoopBackend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <map>
#include <vector>

namespace SOUI::qt {

namespace {

// A QObject so that Wake's posted event can reach customEvent, and so that connections made with
// it as context end with it.
class QtEventLoopBackend final : public QObject, public IEventLoopBackend {
public:
    explicit QtEventLoopBackend(Client& client) : client_(client)
    {
        frameTimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { client_.OnFrame(); });
    }

    ~QtEventLoopBackend() override
    {
        notifiers_.clear();
        frameTimer_.stop();
    }

    int RunLevel() override
    {
        QEventLoop loop;
        // The loops live on the stack of nested RunLevel calls; index 0 is the outermost, and each
        // pointer is removed as its exec() returns.
        levels_.push_back(&loop);
        const int code = loop.exec();
        levels_.pop_back();
        return code;
    }

    void ExitLevel(std::size_t level, int code) override
    {
        // Exiting an outer level while an inner one runs takes effect once the inner has returned.
        // A level that is not running is ignored.
        if (level < levels_.size())
            levels_[level]->exit(code);
    }

    void ProcessReady() override
    {
        QCoreApplication::sendPostedEvents();
        // Without WaitForMoreEvents this returns when nothing is pending instead of blocking.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // postEvent may be called from other threads; the event is delivered on this object's thread,
    // and Qt deletes it.
    void Wake() override { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    void customEvent(QEvent*) override { client_.OnWake(); }

    void StartFrameTimer(int periodMs) override { frameTimer_.start(periodMs); }
    void StopFrameTimer() override { frameTimer_.stop(); }

    bool Watch(int watchId, int fd) override
    {
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        if (!notifier->isValid())
            return false;
        QObject::connect(notifier.get(), &QSocketNotifier::activated, this,
                         [this, watchId] { client_.OnReadable(watchId); });
        notifiers_[watchId] = std::move(notifier);
        return true;
    }

    void Unwatch(int watchId) override
    {
        auto it = notifiers_.find(watchId);
        if (it == notifiers_.end())
            return;
        // The notifier may be the one whose signal is being delivered.
        it->second->setEnabled(false);
        // Deletion waits for the event loop, because destroying a sender during its own signal is
        // unsafe. Disabling it first stops further readiness calls meanwhile.
        it->second.release()->deleteLater();
        notifiers_.erase(it);
    }

private:
    Client& client_;
    QTimer frameTimer_;
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
    std::vector<QEventLoop*> levels_;
};

} // namespace

std::unique_ptr<IEventLoopBackend> CreateEventLoopBackend(IEventLoopBackend::Client& client)
{
    return std::make_unique<QtEventLoopBackend>(client);
}

} // namespace SOUI::qt
