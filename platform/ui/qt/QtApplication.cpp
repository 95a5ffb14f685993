// The UI thread's message loop and the window registry on Qt's event loop.
#include "platform/ui/SApplication.h"

#include "platform/ui/SHostWnd.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/qt/QtFontWarmUp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace SOUI {

namespace {
std::atomic<SApplication*> theApp{nullptr};

// Whether Qt will be able to open its display. Qt aborts the process when
// the X server cannot be reached, so this is checked before Qt starts.
bool DisplayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool ok = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return ok;
}
} // namespace

class SApplication::Impl : public QObject {
public:
    Impl(SApplication& app, int argc, char** argv) : app_(app)
    {
        args_.push_back(argc > 0 && argv && argv[0] ? argv[0] : const_cast<char*>("velkor-jt6"));
        for (int i = 1; i < argc && argv; ++i)
            args_.push_back(argv[i]);
        argc_ = int(args_.size());
        args_.push_back(nullptr);
        valid_ = DisplayAvailable();
        if (!valid_) {
            SOUI_LOG_ERROR("no display can be opened");
            return;
        }
        // Loading the font configuration overlaps Qt's start and the loading of the markup.
        fonts_ = std::make_unique<qt::FontWarmUp>();
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        qapp_ = std::make_unique<QApplication>(argc_, args_.data());
        QApplication::setQuitOnLastWindowClosed(false);
        frameTimer_.setInterval(10);
        frameTimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { NextFrame(); });
    }

    ~Impl() override
    {
        watches_.clear();
        frameTimer_.stop();
        // Qt's shutdown releases fontconfig's configuration: the warm-up must
        // be done with it first, also when no text was ever measured.
        if (fonts_)
            fonts_->Wait();
    }

    bool Valid() const { return valid_; }

    void AwaitFonts()
    {
        if (fonts_)
            fonts_->Wait();
    }

    HWND Register(SHostWnd* host)
    {
        std::lock_guard lock(mutex_);
        HWND h = nextHandle_++;
        hosts_[h] = host;
        return h;
    }

    void Unregister(HWND h)
    {
        std::lock_guard lock(mutex_);
        hosts_.erase(h);
        std::erase_if(queue_, [h](const MSG& m) { return m.hwnd == h; });
    }

    std::vector<HWND> Handles() const
    {
        std::lock_guard lock(mutex_);
        std::vector<HWND> handles;
        for (const auto& entry : hosts_)
            handles.push_back(entry.first);
        return handles;
    }

    SHostWnd* Host(HWND h) const
    {
        std::lock_guard lock(mutex_);
        auto it = hosts_.find(h);
        return it == hosts_.end() ? nullptr : it->second;
    }

    bool Post(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        std::lock_guard lock(mutex_);
        if (!hosts_.count(h))
            return false;
        queue_.push_back({h, msg, wp, lp});
        if (!wakePending_) {
            wakePending_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return true;
    }

    void customEvent(QEvent*) override
    {
        std::deque<MSG> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
            wakePending_ = false;
        }
        for (MSG& m : batch)
            if (Host(m.hwnd))
                app_.DispatchMsg(m);
    }

    void OnHostDestroyed(HWND h)
    {
        if (h == mainWnd_ && mainLoop_)
            mainLoop_->exit(exitCode_);
    }

    int Run(HWND mainWnd)
    {
        if (!Host(mainWnd))
            return exitCode_;
        QEventLoop loop;
        mainWnd_ = mainWnd;
        mainLoop_ = &loop;
        int code = loop.exec();
        mainLoop_ = nullptr;
        mainWnd_ = 0;
        return code;
    }

    void Quit(int code)
    {
        exitCode_ = code;
        if (mainLoop_)
            mainLoop_->exit(code);
    }

    int RunModal()
    {
        QEventLoop loop;
        modalLoops_.push_back(&loop);
        int code = loop.exec();
        modalLoops_.pop_back();
        return code;
    }

    void ExitModal(int code)
    {
        if (!modalLoops_.empty())
            modalLoops_.back()->exit(code);
    }

    int ModalDepth() const { return int(modalLoops_.size()); }

    void AddTimeline(ITimelineHandler* h)
    {
        if (std::find(timelines_.begin(), timelines_.end(), h) == timelines_.end())
            timelines_.push_back(h);
        if (!frameTimer_.isActive())
            frameTimer_.start();
    }

    void RemoveTimeline(ITimelineHandler* h)
    {
        std::erase(timelines_, h);
        if (timelines_.empty())
            frameTimer_.stop();
    }

    bool TimelineRunning() const { return frameTimer_.isActive(); }

    void NextFrame()
    {
        // Handlers may unregister themselves (or others) while the frame runs.
        std::vector<ITimelineHandler*> frame = timelines_;
        for (ITimelineHandler* h : frame)
            if (std::find(timelines_.begin(), timelines_.end(), h) != timelines_.end())
                h->OnNextFrame();
        if (timelines_.empty())
            frameTimer_.stop();
    }

    int Watch(int fd, std::function<void()> cb)
    {
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        if (!notifier->isValid())
            return 0;
        int id = nextWatch_++;
        QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [cb = std::move(cb)] { cb(); });
        watches_[id] = std::move(notifier);
        return id;
    }

    void Unwatch(int id)
    {
        auto it = watches_.find(id);
        if (it == watches_.end())
            return;
        // The notifier may be the one whose signal is being delivered.
        it->second->setEnabled(false);
        it->second.release()->deleteLater();
        watches_.erase(it);
    }

    std::vector<IMessageFilter*> filters;
    UINT keyModifiers = 0;

private:
    SApplication& app_;
    std::vector<char*> args_;
    int argc_ = 0;
    bool valid_ = false;
    std::unique_ptr<qt::FontWarmUp> fonts_;
    std::unique_ptr<QApplication> qapp_;
    mutable std::mutex mutex_;
    std::map<HWND, SHostWnd*> hosts_;
    HWND nextHandle_ = 0x10000;
    std::deque<MSG> queue_;
    bool wakePending_ = false;
    std::vector<ITimelineHandler*> timelines_;
    QTimer frameTimer_;
    std::map<int, std::unique_ptr<QSocketNotifier>> watches_;
    int nextWatch_ = 1;
    std::vector<QEventLoop*> modalLoops_;
    QEventLoop* mainLoop_ = nullptr;
    HWND mainWnd_ = 0;
    int exitCode_ = 0;
};

void qt::AwaitFontWarmUp()
{
    if (SApplication* app = SApplication::Instance())
        app->GetImpl().AwaitFonts();
}

SApplication::SApplication(std::string_view hostClassName, int argc, char** argv) : hostClassName_(hostClassName)
{
    impl_ = std::make_unique<Impl>(*this, argc, argv);
    factories_.RegisterStockClasses();
    SApplication* expected = nullptr;
    if (!theApp.compare_exchange_strong(expected, this))
        SOUI_LOG_ERROR("a second application object was created");
}

SApplication::~SApplication()
{
    SApplication* self = this;
    theApp.compare_exchange_strong(self, nullptr);
    impl_.reset();
}

SApplication* SApplication::Instance() { return theApp.load(std::memory_order_acquire); }
bool SApplication::IsValid() const { return impl_->Valid(); }

int SApplication::Run(HWND mainWnd) { return impl_->Run(mainWnd); }
void SApplication::Quit(int exitCode) { impl_->Quit(exitCode); }
int SApplication::RunModalLoop() { return impl_->RunModal(); }
void SApplication::ExitModalLoop(int code) { impl_->ExitModal(code); }
int SApplication::ModalDepth() const { return impl_->ModalDepth(); }

void SApplication::ProcessPendingEvents()
{
    if (!impl_->Valid())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SApplication::AddMessageFilter(IMessageFilter* filter)
{
    auto& f = impl_->filters;
    if (filter && std::find(f.begin(), f.end(), filter) == f.end())
        f.push_back(filter);
}

void SApplication::RemoveMessageFilter(IMessageFilter* filter) { std::erase(impl_->filters, filter); }

bool SApplication::DispatchMsg(MSG& msg)
{
    std::vector<IMessageFilter*> filters = impl_->filters;
    for (IMessageFilter* f : filters) {
        // A filter removed by an earlier one no longer sees messages.
        if (std::find(impl_->filters.begin(), impl_->filters.end(), f) == impl_->filters.end())
            continue;
        if (f->PreTranslateMessage(&msg))
            return false;
    }
    SHostWnd* host = impl_->Host(msg.hwnd);
    if (!host)
        return false;
    host->ProcessMessage(msg.message, msg.wParam, msg.lParam);
    return true;
}

void SApplication::RegisterTimelineHandler(ITimelineHandler* handler) { impl_->AddTimeline(handler); }
void SApplication::UnregisterTimelineHandler(ITimelineHandler* handler) { impl_->RemoveTimeline(handler); }
bool SApplication::IsTimelineRunning() const { return impl_->TimelineRunning(); }

int SApplication::WatchFd(int fd, std::function<void()> onReadable)
{
    if (!impl_->Valid() || fd < 0 || !onReadable)
        return 0;
    return impl_->Watch(fd, std::move(onReadable));
}

void SApplication::UnwatchFd(int watchId) { impl_->Unwatch(watchId); }

HWND SApplication::RegisterHost(SHostWnd* host) { return impl_->Register(host); }
void SApplication::UnregisterHost(HWND hwnd) { impl_->Unregister(hwnd); }
void SApplication::OnHostDestroyed(HWND hwnd) { impl_->OnHostDestroyed(hwnd); }
HWND SApplication::GetActiveWindow() const
{
    for (HWND h : impl_->Handles())
        if (SHostWnd* host = impl_->Host(h); host && host->IsWindowActive())
            return h;
    return 0;
}

SHostWnd* SApplication::HostFromHandle(HWND hwnd) const { return impl_->Host(hwnd); }
bool SApplication::IsLiveHandle(HWND hwnd) const { return impl_->Host(hwnd) != nullptr; }
bool SApplication::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return impl_->Post(hwnd, msg, wParam, lParam);
}

UINT SApplication::CurrentKeyModifiers() const { return impl_->keyModifiers; }
void SApplication::SetCurrentKeyModifiers(UINT modifiers) { impl_->keyModifiers = modifiers; }

} // namespace SOUI
