// The native window of a host: a frameless QWidget that paints the host's
// controls and turns Qt input into window messages.
#include "platform/ui/INativeWindow.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SDroppedFiles.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/qt/QtAccessible.h"
#include "platform/ui/qt/QtCompositorWatch.h"
#include "platform/ui/qt/QtHostWidget.h"
#include "platform/ui/qt/QtKeyMap.h"
#include "platform/ui/qt/QtRenderTarget.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>

namespace SOUI {

namespace {

// The deep copy gives the pixmap pixels of its own, so it does not depend on how long img lives.
// An empty pointer gives a null pixmap.
QPixmap ToPixmap(const SImagePtr& img)
{
    if (!img)
        return {};
    return QPixmap::fromImage(qt::WrapImage(*img).copy());
}

// The local files among the URIs a drag carries.
std::vector<std::string> LocalFilesOf(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    // The order of the drag is kept and URLs that are not local files are skipped. An empty result
    // covers both no data and no usable file, and the drag handlers use it as their test.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

// CRect's right and bottom lie one past the last pixel, while QRect::right() is x + width - 1, so
// the edges are computed from the size: a 30x40 rectangle at (10, 20) becomes {10, 20, 40, 60}.
CRect FromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// The opaque part of a window's picture: what stays of a translucent window
// when no compositor blends the rest (its shadow and the outside of its
// rounded corners).
QRegion OpaqueRegion(const SImage& picture)
{
    // Compared with the alpha in the top byte of a pixel: 240 and above counts as opaque, so
    // nearly solid pixels stay in the shape.
    constexpr std::uint32_t kOpaque = 0xF0u;
    std::vector<QRect> runs;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* row = picture.Pixels().data() + std::size_t(y) * std::size_t(picture.Width());
        // The loop header has no step because both branches of the body advance x themselves.
        for (int x = 0; x < picture.Width();) {
            if ((row[x] >> 24) < kOpaque) {
                ++x;
                continue;
            }
            // Each run of opaque pixels becomes one rectangle of height 1. A row with the alphas
            // 00 FF FF 80 F0 gives two: x 1 with width 2, and x 4 with width 1.
            const int from = x;
            while (x < picture.Width() && (row[x] >> 24) >= kOpaque)
                ++x;
            runs.emplace_back(from, y, x - from, 1);
        }
    }
    QRegion region;
    // setRects takes the list as it is and needs it sorted by y, then x, without rectangles that
    // overlap or touch sideways. The scan order above ensures this; a change to the loop must keep
    // it.
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

// Event handlers here build a message from the Qt event and hand it to Dispatch; painting and size
// changes call the host directly. The widget holds the host by reference, so the host must outlive
// it.
class HostWidget final : public QWidget {
public:
    HostWidget(SHostWnd& host, const INativeWindow::Style& style)
        : host_(host), translucent_(style.translucent), fixedSize_(!style.resizable)
    {
        qt::SetAccessibleHost(*this, host);
        Qt::WindowFlags flags = Qt::FramelessWindowHint | (style.toolWindow ? Qt::Tool : Qt::Window);
        setWindowFlags(flags);
        // Must be set before the native window exists, since its surface gets an alpha channel at
        // creation.
        if (translucent_)
            setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        // Without tracking Qt reports moves only while a button is held, and the host would get no
        // WM_MOUSEMOVE for plain hovering.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setWindowTitle(QString::fromUtf8(style.title.data(), qsizetype(style.title.size())));
    }

    // Application and handle are looked up on each call, because Qt events can arrive while either
    // is absent; such a message is dropped. The MSG lives on the stack, so it is valid only during
    // the dispatch.
    void Dispatch(UINT msg, WPARAM wp, LPARAM lp)
    {
        SApplication* app = SApplication::Instance();
        HWND h = host_.GetHwnd();
        if (!app || !h)
            return;
        MSG m{h, msg, wp, lp};
        app->DispatchMsg(m);
    }

    // Keyed by the host's timer id. An entry stays after KillTimer, stopped, and is reused by the
    // next SetTimer with that id; all go with the widget.
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        if (translucent_) {
            // Source mode overwrites the pixels, alpha included. With the usual SourceOver a
            // transparent fill would change nothing, and translucent parts would build up over the
            // previous picture. The mode is set back before the host blends its controls.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(e->rect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        qt::QtRenderTarget rt(p);
        host_.Paint(rt, FromQRect(e->rect()));
        host_.NotePixelsOut(); // Qt puts them out when this returns
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Window managers that ignore the size hints (weston's) may still
        // maximise a fixed window: it goes back to its size.
        if (fixedSize_ && size() != minimumSize() && minimumSize() == maximumSize()) {
            // Deferred to the event loop so that the size does not change inside its own resize
            // event. With this as context the call is dropped if the widget is destroyed first.
            // The host is not told of the unwanted size.
            QTimer::singleShot(0, this, [this] {
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                resize(minimumSize());
            });
            return;
        }
        host_.OnNativeResized({width(), height()});
    }

    // buttons() is the state after the event: a left press carries MK_LBUTTON, while the matching
    // release no longer does.
    static WPARAM Keys(const QMouseEvent* e)
    {
        WPARAM k = 0;
        if (e->buttons() & Qt::LeftButton)
            k |= MK_LBUTTON;
        if (e->buttons() & Qt::RightButton)
            k |= MK_RBUTTON;
        if (e->buttons() & Qt::MiddleButton)
            k |= MK_MBUTTON;
        if (e->modifiers() & Qt::ShiftModifier)
            k |= MK_SHIFT;
        if (e->modifiers() & Qt::ControlModifier)
            k |= MK_CONTROL;
        return k;
    }

    // Fractions are cut off, then x goes into the low word and y into the high word: (120.7, 45.2)
    // becomes 0x002D0078. Negative positions, as in a drag past the left edge, need sign extension
    // when unpacked.
    static LPARAM Pos(const QPointF& p) { return MAKELPARAM(int(p.x()), int(p.y())); }

    void mouseMoveEvent(QMouseEvent* e) override { Dispatch(WM_MOUSEMOVE, Keys(e), Pos(e->position())); }

    void mousePressEvent(QMouseEvent* e) override
    {
        // Other buttons send no message of their own; a held middle button shows only as
        // MK_MBUTTON in the key state.
        if (e->button() == Qt::LeftButton)
            Dispatch(WM_LBUTTONDOWN, Keys(e), Pos(e->position()));
        else if (e->button() == Qt::RightButton)
            Dispatch(WM_RBUTTONDOWN, Keys(e), Pos(e->position()));
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            Dispatch(WM_LBUTTONUP, Keys(e), Pos(e->position()));
        else if (e->button() == Qt::RightButton)
            Dispatch(WM_RBUTTONUP, Keys(e), Pos(e->position()));
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt delivers the second press of a double click here instead of to mousePressEvent, so
        // the host sees WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN.
        if (e->button() == Qt::LeftButton)
            Dispatch(WM_LBUTTONDBLCLK, Keys(e), Pos(e->position()));
    }

    void wheelEvent(QWheelEvent* e) override
    {
        int delta = e->angleDelta().y();
        // Purely horizontal scrolling has no vertical part and is not passed on.
        if (delta == 0)
            return;
        // The signed delta travels as 16 bits in the high word: one notch down is -120, sent as
        // 0xFF88. The position is relative to the widget, as in the other mouse messages.
        Dispatch(WM_MOUSEWHEEL, MAKEWPARAM(0, unsigned(delta) & 0xFFFFu), Pos(e->position()));
    }

    void leaveEvent(QEvent*) override { Dispatch(WM_MOUSELEAVE, 0, 0); }

    void keyPressEvent(QKeyEvent* e) override
    {
        unsigned vk = qt::VirtualKeyFromQt(e->key(), e->modifiers());
        SApplication* app = SApplication::Instance();
        // A zero code means the key has no virtual key, and nothing is sent.
        if (!vk || !app)
            return;
        // The modifiers are not part of WM_KEYDOWN, so they are published for the time of the
        // dispatch and reset afterwards.
        app->SetCurrentKeyModifiers(qt::ModifiersFromQt(e->modifiers()));
        // Bit 0 is a repeat count of 1 and bit 30 says the key was already down: the first press
        // sends 1, auto-repeats send 0x40000001.
        Dispatch(WM_KEYDOWN, vk, LPARAM(1) | (e->isAutoRepeat() ? LPARAM(1) << 30 : 0));
        app->SetCurrentKeyModifiers(0);
    }

    void changeEvent(QEvent* e) override
    {
        // Activation changes reach the host as WM_ACTIVATE (LOWORD 1 active, 0 inactive).
        if (e->type() == QEvent::ActivationChange)
            Dispatch(WM_ACTIVATE, isActiveWindow() ? 1 : 0, 0);
        // Undoes maximising and full screen for a fixed window. Only those two bits are cleared,
        // so a minimised state survives.
        if (e->type() == QEvent::WindowStateChange && fixedSize_
            && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            QTimer::singleShot(
                0, this, [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); });
        QWidget::changeEvent(e);
    }

    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Leaving the event unaccepted refuses the drag. Qt sends moves and the drop only after an
        // accepted enter, which is why dragMoveEvent can accept without looking at the data again.
        if (!LocalFilesOf(e->mimeData()).empty())
            e->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }

    void dropEvent(QDropEvent* e) override
    {
        // The paths are copied out now, because the mime data is not valid once the drop event is
        // over.
        std::vector<std::string> paths = LocalFilesOf(e->mimeData());
        if (paths.empty())
            return;
        e->acceptProposedAction();
        // After the drop has ended, so that the source hears of it before
        // the host opens anything.
        QTimer::singleShot(0, this, [this, dropped = SDroppedFiles{std::move(paths)}] {
            // wParam points into this closure, so a handler must copy the paths if it needs them
            // after the message.
            Dispatch(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
        });
    }

    void closeEvent(QCloseEvent* e) override
    {
        // Closing from the window manager is a WM_CLOSE; the host decides.
        e->ignore();
        Dispatch(WM_CLOSE, 0, 0);
    }

private:
    SHostWnd& host_;
    bool translucent_;
    bool fixedSize_;
};

// Owns its HostWidget through a raw pointer: the widget has no Qt parent, so the destructor here
// is what deletes it.
class QtNativeWindow final : public INativeWindow {
public:
    QtNativeWindow(SHostWnd& host, const Style& style, CSize size)
        : host_(host),
          widget_(new HostWidget(host, style)),
          fixedSize_(!style.resizable),
          translucent_(style.translucent)
    {
        // Empty or negative sizes are raised to 1: a request for 0 x -5 gives a 1x1 window.
        Resize(QSize(std::max(size.cx, 1), std::max(size.cy, 1)));
        // An owned window stays above its owner; the owner keeps no
        // ownership of the native window, so either may go first.
        SApplication* app = SApplication::Instance();
        SHostWnd* owner = (style.owner && app) ? app->HostFromHandle(style.owner) : nullptr;
        auto* ownerNative = owner ? static_cast<QtNativeWindow*>(owner->GetNativeWindow()) : nullptr;
        if (style.translucent)
            if (qt::CompositorWatch* watch = qt::TheCompositorWatch())
                compositorSubscription_ = watch->Subscribe([this] { UpdateShape(); });
        if (ownerNative) {
            // winId() forces creation of the native window; before that windowHandle() is null and
            // no transient parent could be set.
            widget_->winId();
            ownerNative->widget_->winId();
            if (QWindow* w = widget_->windowHandle())
                w->setTransientParent(ownerNative->widget_->windowHandle());
        }
    }

    ~QtNativeWindow() override
    {
        // The subscribed callback captures this and uses widget_, so it must be removed before the
        // widget is deleted. The watch is looked up again because it may be gone by now.
        if (qt::CompositorWatch* watch = compositorSubscription_ ? qt::TheCompositorWatch() : nullptr)
            watch->Unsubscribe(compositorSubscription_);
        delete widget_;
    }

    void SetTitle(std::string_view title) override
    {
        widget_->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    }

    void SetIcon(const std::vector<SImagePtr>& sizes) override
    {
        // Qt hands every pixmap of the icon to the window manager (_NET_WM_ICON).
        QIcon icon;
        for (const SImagePtr& img : sizes)
            if (img)
                icon.addPixmap(ToPixmap(img));
        // When the list holds no usable image the current icon stays.
        if (!icon.isNull())
            widget_->setWindowIcon(icon);
    }

    void Show(bool activate) override
    {
        // Done before showing, so that without a compositor the window appears in its shape from
        // the start.
        UpdateShape();
        widget_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        if (widget_->isMinimized())
            widget_->showNormal();
        else
            widget_->show();
        if (activate) {
            widget_->raise();
            widget_->activateWindow();
        }
    }

    void Hide() override { widget_->hide(); }
    void Minimize() override { widget_->showMinimized(); }
    bool IsVisible() const override { return widget_->isVisible(); }
    bool IsMinimized() const override { return widget_->isMinimized(); }

    void SetTopmost(bool topmost) override
    {
        if (topmost == IsTopmost())
            return;
        bool visible = widget_->isVisible();
        // QWindow::setFlag changes a live window in place, whereas QWidget::setWindowFlag hides
        // the widget, hence the show below.
        if (QWindow* w = widget_->windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, topmost);
        else
            widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (visible && !widget_->isVisible())
            widget_->show();
    }

    bool IsTopmost() const override
    {
        // Both places are checked because SetTopmost sets the flag on the QWindow alone once there
        // is one, and the widget's own flags do not follow.
        return widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
               || (widget_->windowHandle() && widget_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    bool IsActive() const override { return widget_->isActiveWindow(); }

    void Activate() override
    {
        widget_->raise();
        widget_->activateWindow();
    }

    CRect Geometry() const override { return FromQRect(widget_->geometry()); }
    void SetGeometry(const CRect& rc) override
    {
        const QRect r = qt::ToQRect(rc);
        // The limits must move first: setGeometry is bounded by them and would keep the old size.
        if (fixedSize_)
            widget_->setFixedSize(r.size());
        const bool resized = r.size() != widget_->size();
        widget_->setGeometry(r);
        if (resized)
            UpdateShape();
    }

    CRect WorkArea() const override
    {
        // The screen under the window's centre wins. With the centre off every screen it falls
        // back to the widget's screen, then the primary one, then a fixed rectangle.
        QScreen* screen = QGuiApplication::screenAt(widget_->geometry().center());
        if (!screen)
            screen = widget_->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? FromQRect(screen->availableGeometry()) : CRect(0, 0, 1024, 768);
    }

    CPoint CursorPos() const override
    {
        QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }

    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }

    void Update(const CRect& dirty) override
    {
        if (widget_->isVisible() && !dirty.IsRectEmpty())
            widget_->update(qt::ToQRect(dirty));
    }

    bool SetTimer(UINT_PTR id, unsigned ms) override
    {
        auto& slot = widget_->timers[id];
        // Connected only when the slot is new; connecting on each call would send several WM_TIMER
        // messages per period.
        if (!slot) {
            slot = std::make_unique<QTimer>();
            slot->setTimerType(Qt::CoarseTimer);
            HostWidget* w = widget_;
            QObject::connect(slot.get(), &QTimer::timeout, widget_, [w, id] { w->Dispatch(WM_TIMER, id, 0); });
        }
        // Starting a running timer restarts its period.
        slot->start(int(ms));
        return true;
    }

    bool KillTimer(UINT_PTR id) override
    {
        auto it = widget_->timers.find(id);
        if (it == widget_->timers.end())
            return false;
        // Stopped but not erased, because a WM_TIMER handler may kill its own timer and would
        // otherwise destroy it while it is still emitting. The result is true for a known id even
        // if it was already stopped.
        it->second->stop();
        return true;
    }

    void AnimateHide(unsigned ms, bool towardsCentre) override
    {
        QRect start = widget_->geometry();
        if (QGuiApplication::platformName() != "offscreen" && ms > 0) {
            // Shrinks in place, in steps of a frame; input is not processed meanwhile.
            // The fixed size gives way while the window shrinks.
            widget_->setMinimumSize(1, 1);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < qint64(ms)) {
                // The share of the size that is left falls from 1 to 0: 50 ms into 200 ms it is
                // 0.75, so 400x300 is drawn as 300x225. The clock may pass ms after the loop test,
                // and max() then keeps the size at 1.
                double left = 1.0 - double(clock.elapsed()) / ms;
                int w = std::max(1, int(start.width() * left));
                int h = std::max(1, int(start.height() * left));
                QPoint origin = towardsCentre ? start.center() - QPoint(w / 2, h / 2) : start.topLeft();
                widget_->setGeometry(QRect(origin, QSize(w, h)));
                // The event loop does not run here, so the step is painted at once and only events
                // posted to this widget are delivered.
                widget_->repaint();
                QCoreApplication::sendPostedEvents(widget_);
                QThread::msleep(10);
            }
        }
        widget_->hide();
        // Restores the limits loosened above, after hiding so that the full size does not flash
        // up. The window is then ready for the next Show.
        Resize(start.size());
        widget_->setGeometry(start);
    }

    bool StartSystemMove() override
    {
        QWindow* w = widget_->windowHandle();
        return w && QGuiApplication::platformName() != "offscreen" && w->startSystemMove();
    }

    void SetAcceptsFileDrops(bool on) override { widget_->setAcceptDrops(on); }

    QWidget* Widget() const { return widget_; }

    SImage Render() override
    {
        CSize size = host_.GetClientRect().Size();
        if (size.cx <= 0 || size.cy <= 0)
            return {};
        // Starts fully transparent, so whatever the host leaves unpainted has alpha 0 and falls
        // outside OpaqueRegion.
        std::vector<std::uint32_t> pixels(std::size_t(size.cx) * std::size_t(size.cy), 0);
        {
            // The image draws straight into the vector. The inner block ends painter and image
            // before the pixels are moved out.
            QImage target(reinterpret_cast<uchar*>(pixels.data()), size.cx, size.cy, size.cx * 4,
                          QImage::Format_ARGB32_Premultiplied);
            QPainter p(&target);
            qt::QtRenderTarget rt(p);
            host_.Paint(rt, CRect({0, 0}, size));
        }
        return SImage(size.cx, size.cy, std::move(pixels));
    }

    void OnFocusChanged(SWindow* wnd) override { qt::NotifyAccessibleFocus(*widget_, wnd); }

private:
    // A window that is not resizable tells the window manager so: its
    // minimum and maximum size are its size, which also rules out maximising.
    void Resize(QSize size)
    {
        if (fixedSize_)
            widget_->setFixedSize(size);
        else
            widget_->resize(size);
    }

    // Without a compositor a translucent window keeps only its opaque part
    // (an X shape); with one it is whole and blended.
    void UpdateShape()
    {
        // Null for opaque windows too, so they never get a mask.
        qt::CompositorWatch* watch = translucent_ ? qt::TheCompositorWatch() : nullptr;
        if (!watch)
            return;
        if (watch->Active())
            widget_->clearMask();
        else
            widget_->setMask(OpaqueRegion(Render()));
    }

    SHostWnd& host_;
    HostWidget* widget_;
    bool fixedSize_;
    bool translucent_;
    // Zero means not subscribed; the destructor relies on it.
    int compositorSubscription_ = 0;
};

} // namespace

// The window comes back hidden; it appears with Show.
std::unique_ptr<INativeWindow> CreateNativeWindow(SHostWnd& host, const INativeWindow::Style& style, CSize size)
{
    return std::make_unique<QtNativeWindow>(host, style, size);
}

QWidget* qt::HostWidgetOf(SHostWnd& host)
{
    // Every native window of this backend is a QtNativeWindow.
    auto* native = static_cast<QtNativeWindow*>(host.GetNativeWindow());
    return native ? native->Widget() : nullptr;
}

} // namespace SOUI
