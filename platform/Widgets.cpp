// A logical window's widgets: its page with the menu bar, the canvas that shows its pixels and
// its push buttons, and the paint that fills the pixels for the pending invalidation.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/WindowParts.h"

namespace tk::platform {

namespace {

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

QStyle* menuBarStyle() {
    static MenuBarStyle* style = [] {
        auto* s = new MenuBarStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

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
        QObject::connect(a, &QAction::triggered, [w, id] { deliverCommand(*w, id); });
        actions[id] = a;
    }
}

} // namespace

Canvas::Canvas(Window& w) : window_(w) {
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent* event) {
    if (!window_.pendingInvalidation().empty() && WindowSystem::front() == &window_) window_.runPendingPaint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect r = event->rect();
    painter.drawImage(r, imageOf(window_.clientSurface()), r);
    if (auto hook = std::exchange(state().firstFrame, nullptr)) QTimer::singleShot(0, qApp, hook);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The drawing pixel under the mouse: the screen pixel divided by the scale, rounded down.
    // Qt's own position for this widget is rounded to the nearer drawing pixel, so at scale 2
    // every odd screen pixel would land one pixel to the right of (or below) where it is.
    QPointF p = event->position();
    if (const std::optional<QPointF> atTop = host().pressAt(event->timestamp()))
        p = *atTop - QPointF(mapTo(&host(), QPoint(0, 0)));
    BusyScope busy;
    window_.leftButtonDown(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

Window::Window(Window* owner, std::string title)
    : owner_(owner), title_(std::move(title)), surface_(0, 0, kClassBackground), widgets_(std::make_unique<Widgets>()) {
    auto& w = *widgets_;
    w.page = new QWidget;
    w.page->setFont(programQFont());
    auto* layout = new QVBoxLayout(w.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    w.menuBar = new QMenuBar(w.page);
    w.menuBar->setStyle(menuBarStyle());
    w.menuBar->setNativeMenuBar(false);
    w.menuBar->setFont(programQFont());
    w.canvas = new Canvas(*this);
    layout->addWidget(w.menuBar);
    layout->addWidget(w.canvas);
    // The pixels come after the widgets. On a desktop without a session bus the first menu bar
    // forks the bus's launcher; a surface filled before that would be shared copy-on-write with
    // the child, and each page of it the first paint writes would fault and be copied (some 110
    // pages under the title picture, before the first frame).
    surface_ = Surface(kClientWidth, kClientHeight, kClassBackground);
}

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
    if (WindowSystem::front() == this) host().setWindowTitle(qs(title_));
}

void Window::addButton(int id, const std::string& text, int x, int y, int width, int height) {
    auto* b = new QPushButton(qs(text), widgets_->canvas);
    b->setGeometry(x, y, width, height);
    b->setFocusPolicy(Qt::NoFocus); // a click must not take the keyboard focus from the window
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFont(programQFont());
    QObject::connect(b, &QPushButton::clicked, [this, id] { deliverCommand(*this, id); });
    b->show();
    widgets_->buttons.emplace_back(id, b);
}

bool Window::hasButton(int id) const {
    return std::any_of(widgets_->buttons.begin(), widgets_->buttons.end(), [id](auto& p) { return p.first == id; });
}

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

void Window::setMenu(const MenuResource& menu) {
    auto& w = *widgets_;
    w.menuBar->clear();
    w.actions.clear();
    menuName_ = menu.name;
    for (const MenuPopup& popup : menu.popups) {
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

bool Window::menuPopupRightAligned(const std::string& text) const {
    bool afterSeparator = false;
    for (QAction* a : widgets_->menuBar->actions()) {
        if (a->isSeparator()) afterSeparator = true;
        else if (a->menu() && a->text().toStdString() == text) return afterSeparator;
    }
    return false;
}

void Window::invalidate(const Rect& area) {
    dirty_ = dirty_.united(area.intersected({0, 0, kClientWidth, kClientHeight}));
    if (!dirty_.empty()) scheduleFlush();
}

void Window::runPendingPaint() {
    if (dirty_.empty() || painting_) return;
    const Rect area = dirty_;
    dirty_ = {};
    painting_ = true;
    surface_.resetState();
    surface_.setClip(area);
    paint(surface_);
    surface_.resetState();
    painting_ = false;
    widgets_->canvas->update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

void Window::clickButton(int id) {
    if (WindowSystem::front() != this) return;
    for (auto& [bid, b] : widgets_->buttons)
        if (bid == id) {
            if (b->isEnabled()) b->click();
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
    const QPointF local(x + 0.5, y + 0.5);
    QMouseEvent press(QEvent::MouseButtonPress, local, widgets_->canvas->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widgets_->canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widgets_->canvas->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widgets_->canvas, &release);
}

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

} // namespace tk::platform
