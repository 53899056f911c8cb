#pragma once
// What the window services' own files share: the one Qt top-level that shows the window in front,
// the stack of logical windows, a logical window's widgets and the image conversions. Only
// platform/*.cpp include this.
#include <QImage>
#include <QStackedLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Window.h"

class QAction;
class QMenuBar;
class QPushButton;

namespace tk::platform {

QFont programQFont();

inline QString qs(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The pixels of a surface or a bitmap as a Qt image. The surface's image shares its buffer, for
// a paint that only reads it; the bitmap's is a copy that may outlive the bitmap.
QImage imageOf(const Surface& surface);
QImage imageOf(const Bitmap& bitmap);

class HostWindow;

// The window stack and what waits for the event loop.
struct WindowStackState {
    std::vector<Window*> stack;
    std::vector<std::unique_ptr<Window>> graveyard;
    HostWindow* host = nullptr;
    bool flushQueued = false;
    int failNext = 0;
    std::function<void(OpenDialog&)> dialogHook;
    std::function<void()> firstFrame;
};

WindowStackState& state();

// The one top-level; each logical window is a page of its stacked layout.
class HostWindow : public QWidget {
public:
    HostWindow();
    QStackedLayout* layout_;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

HostWindow& host();

// Runs processPending from the event loop, once, soon.
void scheduleFlush();

// The canvas blits the window's pixels; Qt's own exposes never run the program's paint.
class Canvas : public QWidget {
public:
    explicit Canvas(Window& w);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Window& window_;
};

struct Window::Widgets {
    QWidget* page = nullptr;
    QMenuBar* menuBar = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::pair<int, QPushButton*>> buttons;
    std::map<int, QAction*> actions;
};

} // namespace tk::platform
