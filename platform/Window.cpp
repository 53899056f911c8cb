/*
 * Shows a stack of logical windows through one Qt top-level, whose stacked layout holds one page
 * per shown window. The program draws into a window's own pixel surface. An invalidation gathers
 * an area and queues a flush, the flush runs the front window's paint into the surface, and the
 * canvas then copies the pixels to the screen. Buttons and menu items end in command(id), mouse
 * presses in leftButtonDown. Stack, closed windows awaiting destruction, host and hooks sit in one
 * shared state. A QApplication has to exist before a window is built.
 */
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/Font.h"

namespace tk::platform {

QFont programQFont();

namespace {

// Reads each byte as one Latin-1 character, so resource texts convert without loss whatever bytes
// they hold.
QString qs(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Wraps the surface's pixels without copying them, at four bytes per pixel and with no row
// padding. The image is valid only while the surface lives and keeps its buffer, so use it at
// once.
QImage imageOf(const Surface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.data()), s.width(), s.height(), s.width() * 4,
                  QImage::Format_RGB32);
}

// A menu-bar separator right-aligns what follows it: that is how "Help" reaches the right end
// while the arrow keys still move between all pop-ups.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == QStyle::SH_DrawMenuBarSeparator) return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// One style object serves the menu bars of all windows. QWidget::setStyle does not take ownership,
// so the application is made its parent; the first call therefore needs a live qApp.
QStyle* menuBarStyle() {
    static MenuBarStyle* style = [] {
        auto* s = new MenuBarStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

class HostWindow;

struct State {
    // Non-owning, bottom to top: the last entry is the window in front.
    std::vector<Window*> stack;
    // Owns windows that are already off the screen until processPending destroys them.
    std::vector<std::unique_ptr<Window>> graveyard;
    HostWindow* host = nullptr;
    // True while a flush sits in the event queue, so that many invalidations share one.
    bool flushQueued = false;
    // Nonzero makes the next show() fail with this value; that call resets it to 0.
    int failNext = 0;
    std::function<void(OpenDialog&)> dialogHook;
    bool placed = false;
    std::function<void()> firstFrame;
};

State& state() {
    static State s;
    return s;
}

void scheduleFlush();

// The canvas blits the window's pixels; Qt's own exposes never run the program's paint.
class Canvas : public QWidget {
public:
    explicit Canvas(Window& w) : window_(w) {
        setFixedSize(kClientWidth, kClientHeight);
        // paintEvent fills the whole exposed area from the surface, so Qt need not erase it first,
        // which would only cause flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // An expose can arrive before the queued flush. Painting the pending area first keeps
        // stale pixels off the screen; a covered window is left alone until it is in front again.
        if (!window_.pendingInvalidation().empty() && WindowSystem::front() == &window_) window_.runPendingPaint();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Source and target are the same rectangle: only the exposed part is copied, one to one.
        const QRect r = event->rect();
        painter.drawImage(r, imageOf(window_.clientSurface()), r);
        // The exchange empties the hook, so it runs once. The zero timer delays it until this
        // paint event has returned to the event loop.
        if (auto hook = std::exchange(state().firstFrame, nullptr)) QTimer::singleShot(0, qApp, hook);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The unrounded position: at any whole scale factor, the drawing pixel under the mouse.
        const QPointF p = event->position();
        window_.leftButtonDown(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }

private:
    Window& window_;
};

// The single top-level. Its layout shows one page at a time, and the widget itself is created on
// first use by host() and deleted by ~Application.
class HostWindow : public QWidget {
public:
    HostWindow() {
        layout_ = new QStackedLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        // No sizing border: the window keeps the size of its pages.
        layout_->setSizeConstraint(QLayout::SetFixedSize);
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // Closing must not delete the widget, because state().host keeps a plain pointer to it.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QStackedLayout* layout_;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        auto& st = state();
        if (!st.stack.empty()) st.stack.front()->closeRequested();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // F10 opens the menu bar of the window in front, as on other desktops.
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
            if (auto* page = layout_->currentWidget()) {
                if (auto* bar = page->findChild<QMenuBar*>()) {
                    const auto actions = bar->actions();
                    // Takes the first enabled pop-up from the left. Separators have no menu and
                    // are passed over.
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
};

HostWindow& host() {
    auto& st = state();
    if (!st.host) {
        st.host = new HostWindow;
        st.host->setFont(programQFont());
    }
    return *st.host;
}

void placeTopLeft() {
    auto& h = host();
    h.move(0, 0);
    h.raise();
    h.activateWindow();
}

// Queues one processPending for the next turn of the event loop. Without a QApplication nothing is
// queued; the dirty area simply stays with its window.
void scheduleFlush() {
    auto& st = state();
    if (st.flushQueued || !qApp) return;
    st.flushQueued = true;
    QMetaObject::invokeMethod(qApp, [] {
        // Cleared before the work starts, so an invalidation made by a paint during this flush can
        // queue the next one.
        state().flushQueued = false;
        WindowSystem::processPending();
    }, Qt::QueuedConnection);
}

} // namespace

// The Qt objects behind a window, kept out of the header. The pointers own nothing: menu bar,
// canvas and buttons are children of the page and are deleted with it.
struct Window::Widgets {
    QWidget* page = nullptr;
    QMenuBar* menuBar = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::pair<int, QPushButton*>> buttons;
    std::map<int, QAction*> actions;
};

Window::Window(Window* owner, std::string title)
    : owner_(owner), title_(std::move(title)), surface_(kClientWidth, kClientHeight),
      widgets_(std::make_unique<Widgets>()) {
    auto& w = *widgets_;
    // The page has no parent yet. WindowSystem::show() adds it to the host's layout, which makes
    // it a child of the host.
    w.page = new QWidget;
    w.page->setFont(programQFont());
    auto* layout = new QVBoxLayout(w.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    w.menuBar = new QMenuBar(w.page);
    w.menuBar->setStyle(menuBarStyle());
    // Keeps the menu bar inside the page on platforms that would otherwise move it to a global bar
    // at the top of the screen.
    w.menuBar->setNativeMenuBar(false);
    w.menuBar->setFont(programQFont());
    w.canvas = new Canvas(*this);
    layout->addWidget(w.menuBar);
    layout->addWidget(w.canvas);
}

// Works for a window that is still shown as well as for one already closed: erasing an absent
// entry from the stack does nothing. The page goes through deleteLater because one of its widgets
// may still be delivering an event.
Window::~Window() {
    auto& st = state();
    st.stack.erase(std::remove(st.stack.begin(), st.stack.end(), this), st.stack.end());
    if (widgets_->page) {
        widgets_->page->hide();
        if (st.host) st.host->layout_->removeWidget(widgets_->page);
        widgets_->page->deleteLater();
    }
}

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    // The title bar belongs to the front window. A covered window only stores its title, and
    // close() puts it up when that window is uncovered.
    if (WindowSystem::front() == this) host().setWindowTitle(qs(title_));
}

void Window::addButton(int id, const std::string& text, int x, int y, int width, int height) {
    // The button is a child of the canvas, so x and y are client-area pixels.
    auto* b = new QPushButton(qs(text), widgets_->canvas);
    b->setGeometry(x, y, width, height);
    b->setFocusPolicy(Qt::NoFocus); // a click must not take the keyboard focus from the window
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFont(programQFont());
    QObject::connect(b, &QPushButton::clicked, [this, id] { command(id); });
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    b->show();
    widgets_->buttons.emplace_back(id, b);
}

bool Window::hasButton(int id) const {
    return std::any_of(widgets_->buttons.begin(), widgets_->buttons.end(), [id](auto& p) { return p.first == id; });
}

// Right and bottom are exclusive, unlike QRect::right() and bottom(). A button at x 10 with width
// 80 gives left 10 and right 90, where QRect::right() would say 89. An unknown id gives a default
// Rect.
Rect Window::buttonRect(int id) const {
    for (auto& [bid, b] : widgets_->buttons)
        if (bid == id) {
            const QRect g = b->geometry();
            return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        }
    return {};
}

std::string Window::buttonText(int id) const {
    for (auto& [bid, b] : widgets_->buttons)
        if (bid == id) return b->text().toStdString();
    return {};
}

std::vector<int> Window::buttonIds() const {
    std::vector<int> ids;
    for (auto& p : widgets_->buttons) ids.push_back(p.first);
    return ids;
}

namespace {
// Walks the menu tree recursively. An entry with children becomes a submenu and its own id is not
// used; a leaf becomes an action that sends its id to command(). If two leaves share an id, both
// send it, but the map keeps the later one, so enabling and queries reach only that one.
void addItems(QMenu* menu, const std::vector<MenuItem>& items, std::map<int, QAction*>& actions, Window* w) {
    for (const MenuItem& item : items) {
        if (!item.items.empty()) {
            QMenu* sub = menu->addMenu(qs(item.text));
            sub->setFont(programQFont());
            addItems(sub, item.items, actions, w);
            continue;
        }
        QAction* a = menu->addAction(qs(item.text));
        const int id = item.id;
        QObject::connect(a, &QAction::triggered, [w, id] { w->command(id); });
        actions[id] = a;
    }
}
} // namespace

void Window::setMenu(const MenuResource& menu) {
    auto& w = *widgets_;
    w.menuBar->clear();
    // Emptied together with the bar, so that lookups by id answer for the new menu only.
    w.actions.clear();
    menuName_ = menu.name;
    for (const MenuPopup& popup : menu.popups) {
        // The separator is what MenuBarStyle turns into right alignment, and it affects every
        // pop-up added after it.
        if (popup.rightAligned) w.menuBar->addSeparator();
        QMenu* m = w.menuBar->addMenu(qs(popup.text));
        m->setFont(programQFont());
        addItems(m, popup.items, w.actions, this);
    }
}

void Window::enableMenuItem(int id, bool enabled) {
    if (auto it = widgets_->actions.find(id); it != widgets_->actions.end()) it->second->setEnabled(enabled);
}

bool Window::hasMenuItem(int id) const { return widgets_->actions.count(id) != 0; }

bool Window::menuItemEnabled(int id) const {
    auto it = widgets_->actions.find(id);
    return it != widgets_->actions.end() && it->second->isEnabled();
}

std::string Window::menuItemText(int id) const {
    auto it = widgets_->actions.find(id);
    return it == widgets_->actions.end() ? std::string{} : it->second->text().toStdString();
}

// The ids come in ascending order, as the map is sorted by id, not in the order of the menu.
std::vector<int> Window::menuItemIds() const {
    std::vector<int> ids;
    for (const auto& entry : widgets_->actions) ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> Window::menuBarTexts() const {
    std::vector<std::string> texts;
    for (QAction* a : widgets_->menuBar->actions())
        if (a->menu()) texts.push_back(a->text().toStdString());
    return texts;
}

// A pop-up counts as right-aligned when a separator stands anywhere before it. With File,
// separator, Help, the answer is false for File and true for Help; an unknown title gives false.
bool Window::menuPopupRightAligned(const std::string& text) const {
    bool afterSeparator = false;
    for (QAction* a : widgets_->menuBar->actions()) {
        if (a->isSeparator()) afterSeparator = true;
        else if (a->menu() && a->text().toStdString() == text) return afterSeparator;
    }
    return false;
}

// Clips the area to the client rectangle and adds it to the one pending rectangle. An area wholly
// outside the client adds nothing to repaint.
void Window::invalidate(const Rect& area) {
    dirty_ = dirty_.united(area.intersected({0, 0, kClientWidth, kClientHeight}));
    if (!dirty_.empty()) scheduleFlush();
}

void Window::runPendingPaint() {
    // painting_ stops a second paint from starting inside the first, for example when paint()
    // itself lets events run.
    if (dirty_.empty() || painting_) return;
    const Rect area = dirty_;
    // Emptied before paint() is called, so areas invalidated during the paint are kept for the
    // next round instead of being wiped afterwards.
    dirty_ = {};
    painting_ = true;
    surface_.resetState();
    surface_.setClip(area);
    paint(surface_);
    surface_.resetState();
    painting_ = false;
    // Only queues a copy of the painted area to the screen. The conversion is from edges to width
    // and height: left 10 and right 90 make a width of 80.
    widgets_->canvas->update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

void Window::clickButton(int id) {
    if (WindowSystem::front() != this) return;
    for (auto& [bid, b] : widgets_->buttons)
        if (bid == id) {
            if (b->isEnabled()) b->click();
            // Leaves the loop straight after the click: the command it ran may have added buttons,
            // which would invalidate the iteration.
            return;
        }
}

void Window::chooseMenuItem(int id) {
    if (WindowSystem::front() != this) return;
    auto it = widgets_->actions.find(id);
    if (it != widgets_->actions.end() && it->second->isEnabled()) it->second->trigger();
}

void Window::pressLeftButton(int x, int y) {
    if (WindowSystem::front() != this) return;
    // Aims at the middle of the pixel. The canvas rounds down, so 100 becomes 100.5 and arrives in
    // leftButtonDown as 100 again.
    const QPointF local(x + 0.5, y + 0.5);
    QMouseEvent press(QEvent::MouseButtonPress, local, widgets_->canvas->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widgets_->canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widgets_->canvas->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widgets_->canvas, &release);
}

// A context opened during a paint or inside another context is nested. It shares the surface as it
// is, because a reset would discard the clip and drawing state of the outer one; only the
// outermost context resets the surface and updates the screen.
DrawingContext::DrawingContext(Window& window)
    : window_(window), surface_(window.surface_), nested_(window.painting_ || window.drawing_) {
    if (!nested_) {
        window_.drawing_ = true;
        surface_.resetState();
    }
}

DrawingContext::~DrawingContext() {
    if (nested_) return;
    surface_.resetState();
    window_.drawing_ = false;
    window_.widgets_->canvas->update();
}

int WindowSystem::show(Window& window) {
    auto& st = state();
    // Hands back the planned error code and clears it in one step, before anything is added to the
    // layout or the stack.
    if (st.failNext) return std::exchange(st.failNext, 0);
    auto& h = host();
    h.layout_->addWidget(window.widgets_->page);
    h.layout_->setCurrentWidget(window.widgets_->page);
    // Must come before the host is shown: the canvas paints only when front() is its own window.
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

// Does nothing for a window that is not on the stack, so destroyLater() may call it on one that
// was already closed. Closing a covered window leaves the front page and title as they are.
void WindowSystem::close(Window& window) {
    auto& st = state();
    auto it = std::find(st.stack.begin(), st.stack.end(), &window);
    if (it == st.stack.end()) return;
    // Has to be read before the erase, which changes what back() refers to.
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

// Lets a window ask for its own destruction from inside its command(): it leaves the screen now,
// while the object lives on in the graveyard until processPending. A null pointer is ignored.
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

// Destruction comes before painting, so the paint goes to a window that is staying.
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
    // QCoreApplication::processEvents does not deliver deferred deletions, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processPending();
}

void WindowSystem::setDialogHook(std::function<void(OpenDialog&)> hook) { state().dialogHook = std::move(hook); }
void WindowSystem::setFirstFrameHook(std::function<void()> hook) { state().firstFrame = std::move(hook); }
void WindowSystem::failNextCreation(int errorCode) { state().failNext = errorCode; }

namespace {

// The zero timer fires inside the loop that exec() starts, when the dialog is already open. The
// hook is copied, so it may install another hook while it runs; the view is held by reference and
// has to outlive exec().
void runHooked(QDialog& dialog, OpenDialog& view) {
    if (auto hook = state().dialogHook) {
        QTimer::singleShot(0, &dialog, [hook, &view] { hook(view); });
    }
}

void sendKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

// Builds the dialog from its resource and blocks until it closes. The parent must have been shown,
// because its canvas is mapped through the host to find the dialog's place on the screen.
void WindowSystem::runDialog(Window& parent, const DialogResource& res, const Bitmap* icon) {
    const Font& font = Font::program();
    const double ux = font.dialogUnits().x, uy = font.dialogUnits().y;
    // Converts dialog units to whole pixels, rounding halves away from zero: at 1.5 pixels per
    // unit, 33 units are 49.5 and become 50.
    auto px = [&](int du) { return static_cast<int>(std::lround(du * ux)); };
    auto py = [&](int du) { return static_cast<int>(std::lround(du * uy)); };

    QDialog dialog(&host(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(qs(res.caption));
    dialog.setModal(true);
    dialog.setFont(programQFont());
    dialog.setFixedSize(px(res.width), py(res.height));
    OpenDialog view;
    view.caption = res.caption;
    view.widthPx = px(res.width);
    view.heightPx = py(res.height);
    view.xPx = px(res.x);
    view.yPx = py(res.y);
    QPushButton* ok = nullptr;
    for (const DialogControl& c : res.controls) {
        const QRect g(px(c.x), py(c.y), px(c.width), py(c.height));
        switch (c.kind) {
        case DialogControl::Kind::Text:
        case DialogControl::Kind::CentredText: {
            auto* label = new QLabel(qs(c.text), &dialog);
            label->setWordWrap(true);
            label->setAlignment(c.kind == DialogControl::Kind::Text ? (Qt::AlignLeft | Qt::AlignTop)
                                                                    : (Qt::AlignHCenter | Qt::AlignTop));
            label->setGeometry(g);
            view.texts.push_back(c.text);
            break;
        }
        case DialogControl::Kind::Icon: {
            auto* label = new QLabel(&dialog);
            if (icon) {
                QImage img(reinterpret_cast<const uchar*>(icon->pixels.data()), icon->width, icon->height,
                           icon->width * 4, QImage::Format_RGB32);
                // The copy gives the pixmap source its own memory, as img only points into the
                // caller's bitmap.
                label->setPixmap(QPixmap::fromImage(img.copy()));
            }
            // The bitmap's own size replaces the size in the resource, so the icon is not cropped.
            // Without an icon the label stays empty at the resource's size.
            label->setGeometry(g.x(), g.y(), icon ? icon->width : g.width(), icon ? icon->height : g.height());
            break;
        }
        case DialogControl::Kind::BlackFrame: {
            auto* frame = new QFrame(&dialog);
            frame->setStyleSheet("border: 1px solid black;");
            frame->setGeometry(g);
            // Placed behind its siblings, so that it does not cover controls created before it.
            frame->lower();
            break;
        }
        case DialogControl::Kind::OkButton:
            // An empty text falls back to "OK".
            ok = new QPushButton(qs(c.text.empty() ? std::string("OK") : c.text), &dialog);
            ok->setGeometry(g);
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            break;
        }
    }
    const QPoint origin = parent.widgets().canvas->mapTo(&host(), QPoint(view.xPx, view.yPx));
    dialog.move(host().mapToGlobal(origin));
    view.pressEscape = [&dialog] { sendKey(&dialog, Qt::Key_Escape); };
    view.pressEnter = [&dialog] { sendKey(&dialog, Qt::Key_Return); };
    // A resource without an OK button can still be accepted this way.
    view.clickOk = [ok, &dialog] { ok ? ok->click() : dialog.accept(); };
    view.closeByWindowManager = [&dialog] { dialog.close(); };
    view.answer = [&dialog](bool) { dialog.reject(); };
    runHooked(dialog, view);
    dialog.exec();
}

// The host is the Qt parent whichever window is passed; a null parent leaves the box without one.
// Through the view, Enter and clickOk mean Yes, Escape and the close button mean No. Any result
// other than Yes returns false.
bool WindowSystem::errorBox(Window* parent, int code) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                    QStringLiteral("Error code = %1. Continue?").arg(code), QMessageBox::Yes | QMessageBox::No,
                    parent ? static_cast<QWidget*>(&host()) : nullptr);
    box.setFont(programQFont());
    OpenDialog view;
    view.caption = "Application Error";
    view.texts = {box.text().toStdString()};
    view.answer = [&box](bool yes) { box.done(yes ? QMessageBox::Yes : QMessageBox::No); };
    view.pressEscape = [&box] { box.done(QMessageBox::No); };
    view.pressEnter = [&box] { box.done(QMessageBox::Yes); };
    view.clickOk = view.pressEnter;
    view.closeByWindowManager = view.pressEscape;
    if (auto hook = state().dialogHook) QTimer::singleShot(0, &box, [hook, &view] { hook(view); });
    return box.exec() == QMessageBox::Yes;
}

// The text is read as UTF-8, the caption as Latin-1. There is only one way out, so each action in
// the view ends the box with OK and the result is not used.
void WindowSystem::messageBox(Window* parent, const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, qs(caption), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, parent ? static_cast<QWidget*>(&host()) : nullptr);
    box.setFont(programQFont());
    OpenDialog view;
    view.caption = caption;
    view.texts = {text};
    view.answer = [&box](bool) { box.done(QMessageBox::Ok); };
    view.pressEscape = view.pressEnter = view.clickOk = view.closeByWindowManager = [&box] { box.done(QMessageBox::Ok); };
    if (auto hook = state().dialogHook) QTimer::singleShot(0, &box, [hook, &view] { hook(view); });
    box.exec();
}

void WindowSystem::setIcon(const Bitmap& icon) {
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height, icon.width * 4,
                       QImage::Format_RGB32);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
}

std::string WindowSystem::topLevelTitle() { return host().windowTitle().toStdString(); }

void WindowSystem::quit(int code) { QCoreApplication::exit(code); }

bool WindowSystem::saveSnapshot(Window& window, const std::string& path) {
    // Brings the surface up to date first; a covered window would not be painted by the grab
    // itself.
    window.runPendingPaint();
    QWidget* page = window.widgets_->page;
    page->ensurePolished();
    // A page that is not on the screen may not have been laid out yet, so it gets its preferred
    // size before it is rendered.
    if (!page->isVisible()) {
        page->adjustSize();
        page->resize(page->sizeHint());
    }
    QPixmap pm = page->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

// The result is always square, so a bitmap that is not square is stretched. From 32 by 32 to size
// 128, each source pixel becomes a block of 4 by 4. Returns false for a width or size of zero or
// less, or when the file cannot be saved.
bool saveScaledPng(const Bitmap& bitmap, int size, const std::string& path) {
    if (bitmap.width <= 0 || size <= 0) return false;
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                       bitmap.width * 4, QImage::Format_RGB32);
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QString::fromStdString(path), "PNG");
}

Application::Application(int& argc, char** argv, const std::string& name) {
    // Qt takes this policy only before the application object exists. Scale factors become whole,
    // 1.25 giving 1 and 1.5 giving 2, so drawing pixels stay equal in size.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Reached later through qApp and deleted in the destructor. It keeps references to argc and
    // argv, so both must outlive it.
    new QApplication(argc, argv);
    QCoreApplication::setApplicationName(qs(name));
    QApplication::setFont(programQFont());
}

Application::~Application() {
    auto& st = state();
    // Waiting windows go first: their destructors take their pages out of the host's layout. The
    // host follows, and qApp last, since widgets must not outlive it.
    st.graveyard.clear();
    delete st.host;
    st.host = nullptr;
    delete qApp;
}

int Application::exec() { return QApplication::exec(); }

// Does nothing when an application already exists. A platform set in the environment is respected;
// otherwise it is chosen here, before the constructor reads it.
void Application::ensureOffscreen() {
    if (qApp) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Static because QApplication refers to these for as long as it lives, well beyond this call.
    static int argc = 1;
    static char arg0[] = "tarnwick-test";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
    QApplication::setFont(programQFont());
}

} // namespace tk::platform
