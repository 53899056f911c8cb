// The window stack: one Qt top-level shows the window in front; the windows below wait as pages
// of its stacked layout, and closed windows are destroyed once the handler that closed them is done.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "platform/WindowParts.h"

namespace tk::platform {

WindowStackState& state() {
    static WindowStackState s;
    return s;
}

HostWindow::HostWindow() {
    layout_ = new QStackedLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // No sizing border: the window keeps the size of its pages.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

std::optional<QPointF> HostWindow::pressAt(std::uint64_t timestamp) const {
    if (pressTime_ == 0 || pressTime_ != timestamp) return std::nullopt;
    return pressPosition_;
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        pressTime_ = press->timestamp();
        pressPosition_ = press->position();
        // Qt follows the second press of a double click with a double-click event, which the
        // widgets take as a press: remember which window the first press of the pair met.
        previousPressFront_ = std::exchange(pressFront_, WindowSystem::front());
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The first click of this double click opened or closed a window: the second one belongs
        // to the window it was meant for, not to the one now in front, and presses nothing there.
        if (WindowSystem::front() != previousPressFront_) {
            swallowRelease_ = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (std::exchange(swallowRelease_, false)) return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

BusyScope::~BusyScope() {
    auto& st = state();
    if (--st.busy == 0 && st.closePending) scheduleFlush();
}

void deliverCommand(Window& window, int id) {
    BusyScope busy;
    window.command(id);
}

// The window manager's close button, and Alt+F4 on a window manager that leaves it to us. The
// top-level stays; what closes is decided by the window in front.
void HostWindow::closeEvent(QCloseEvent* event) {
    if (state().quitting) {
        // Its pages are hidden with it, while it closes: hidden later, one by one as their
        // windows go, each would ask the display where the pointer is.
        for (int i = 0; i < layout_->count(); ++i)
            if (QWidget* page = layout_->widget(i)) page->hide();
        return;
    }
    event->ignore();
    WindowSystem::requestClose();
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        WindowSystem::requestClose();
        return;
    }
    // F10 opens the menu bar of the window in front, as on other desktops.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        if (auto* page = layout_->currentWidget()) {
            if (auto* bar = page->findChild<QMenuBar*>()) {
                const auto actions = bar->actions();
                for (QAction* a : actions)
                    if (a->menu() && a->isEnabled()) {
                        bar->setActiveAction(a);
                        break;
                    }
            }
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

HostWindow& host() {
    auto& st = state();
    if (!st.host) {
        st.host = new HostWindow;
        st.host->setFont(programQFont());
        installCopyShortcut(*st.host);
        st.host->winId();
        st.host->windowHandle()->installEventFilter(st.host);
        watchNativeEvents();
    }
    return *st.host;
}

namespace {

void placeTopLeft() {
    auto& h = host();
    h.move(0, 0);
    bringToFront(h);
    // A dialog or message box opened meanwhile stays above the window.
    if (QWidget* modal = QApplication::activeModalWidget()) bringToFront(*modal);
}

// The title and the title bar of the window in front, on the top-level.
void showFront(Window& window) {
    auto& st = state();
    auto& h = host();
    h.setWindowTitle(qs(window.title()));
    if (st.advertised != window.titleBar()) {
        st.advertised = window.titleBar();
        advertiseTitleBar(h, *st.advertised);
    }
}

} // namespace

// Whatever the window manager did to the window meanwhile (minimized it, rolled it up into its
// title bar), a second start shows it whole, raised, with the keyboard, its open dialog above it.
void answerSecondStart() {
    QWidget& top = host();
    if (top.isMinimized()) top.setWindowState(top.windowState() & ~Qt::WindowMinimized);
    unshade(top);
    bringToFront(top);
    if (QWidget* modal = QApplication::activeModalWidget()) bringToFront(*modal);
}

void Window::setTitleBar(TitleBar bar) {
    titleBar_ = bar;
    if (WindowSystem::front() == this) showFront(*this);
}

void WindowSystem::requestClose() {
    auto& st = state();
    if (st.closeModal) {
        st.closeModal();
        return;
    }
    st.closePending = true;
    scheduleFlush();
}

void scheduleFlush() {
    auto& st = state();
    if (st.flushQueued || !qApp) return;
    st.flushQueued = true;
    QMetaObject::invokeMethod(qApp, [] {
        state().flushQueued = false;
        WindowSystem::processPending();
    }, Qt::QueuedConnection);
}

int WindowSystem::show(Window& window) {
    auto& st = state();
    if (st.failNext) return std::exchange(st.failNext, 0);
    auto& h = host();
    h.layout_->addWidget(window.widgets_->page);
    h.layout_->setCurrentWidget(window.widgets_->page);
    st.stack.push_back(&window);
    h.winId(); // the native window, so that the window manager reads its hints before it maps it
    showFront(window);
    window.invalidateAll();
    if (!h.isVisible()) {
        h.show();
        placeTopLeft();
        // A window manager frames the window after it is mapped and may move it: put it back.
        QTimer::singleShot(150, &h, [] { placeTopLeft(); });
    }
    return 0;
}

void WindowSystem::close(Window& window) {
    auto& st = state();
    auto it = std::find(st.stack.begin(), st.stack.end(), &window);
    if (it == st.stack.end()) return;
    const bool wasFront = (&window == st.stack.back());
    st.stack.erase(it);
    if (st.host) st.host->layout_->removeWidget(window.widgets_->page);
    window.widgets_->page->hide();
    if (wasFront && !st.stack.empty()) {
        Window* now = st.stack.back();
        st.host->layout_->setCurrentWidget(now->widgets_->page);
        showFront(*now);
        // Uncovered: erased with the class background and painted again, so that nothing is
        // left that the paint does not draw.
        now->surface_.fill(kClassBackground);
        now->invalidateAll();
    }
}

void WindowSystem::destroyLater(std::unique_ptr<Window> window) {
    if (!window) return;
    close(*window);
    state().graveyard.push_back(std::move(window));
    scheduleFlush();
}

Window* WindowSystem::front() {
    auto& st = state();
    return st.stack.empty() ? nullptr : st.stack.back();
}

std::vector<Window*> WindowSystem::stack() { return state().stack; }

void WindowSystem::sendCommand(int id) {
    if (Window* w = front()) deliverCommand(*w, id);
}

void WindowSystem::processPending() {
    auto& st = state();
    if (!st.graveyard.empty()) {
        st.graveyard.clear();
        // The closed windows' widgets go now, not whenever an event loop next gets round to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (Window* front = WindowSystem::front()) front->runPendingPaint();
    // A close request waits for the paint above and for any command or dialog under way.
    Window* w = front();
    if (st.closePending && st.busy == 0 && !(w && (w->painting_ || w->drawing_))) {
        st.closePending = false;
        if (w) {
            BusyScope busy;
            w->closeRequested();
        }
    }
}

void WindowSystem::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processPending();
}

void WindowSystem::setFirstFrameHook(std::function<void()> hook) { state().firstFrame = std::move(hook); }
void WindowSystem::failNextCreation(int errorCode) { state().failNext = errorCode; }

std::string WindowSystem::topLevelTitle() { return host().windowTitle().toStdString(); }
Window::TitleBar WindowSystem::topLevelTitleBar() { return state().advertised.value_or(Window::TitleBar{}); }

// The window is closed as the program ends, as a Qt program's own quit closes its windows:
// nothing is painted in it after (a button's hover look, say), and it leaves the screen before
// its widgets are taken down. Without an event loop to end (tests) nothing happens.
void WindowSystem::quit(int code) {
    auto& st = state();
    if (st.host && QThread::currentThread()->loopLevel() > 0) {
        st.quitting = true;
        st.host->close();
        st.quitting = false;
        // Qt answers the last window's close with a quit of its own, posted: the exit below is
        // the one that counts, and a loop run after this one must not meet the other.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    }
    QCoreApplication::exit(code);
}

} // namespace tk::platform
