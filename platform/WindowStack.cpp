// The window stack: one Qt top-level shows the window in front; the windows below wait as pages
// of its stacked layout, and closed windows are destroyed once the handler that closed them is done.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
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

void HostWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    auto& st = state();
    if (!st.stack.empty()) st.stack.front()->closeRequested();
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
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
    }
    return *st.host;
}

namespace {

void placeTopLeft() {
    auto& h = host();
    h.move(0, 0);
    h.raise();
    h.activateWindow();
}

} // namespace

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
    h.setWindowTitle(qs(window.title()));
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
        st.host->setWindowTitle(qs(now->title()));
        now->invalidateAll(); // uncovered: the program paints it again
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
    if (Window* w = front()) w->command(id);
}

void WindowSystem::processPending() {
    auto& st = state();
    if (!st.graveyard.empty()) {
        st.graveyard.clear();
        // The closed windows' widgets go now, not whenever an event loop next gets round to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (Window* w = front()) w->runPendingPaint();
}

void WindowSystem::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processPending();
}

void WindowSystem::setFirstFrameHook(std::function<void()> hook) { state().firstFrame = std::move(hook); }
void WindowSystem::failNextCreation(int errorCode) { state().failNext = errorCode; }

std::string WindowSystem::topLevelTitle() { return host().windowTitle().toStdString(); }

void WindowSystem::quit(int code) { QCoreApplication::exit(code); }

} // namespace tk::platform
