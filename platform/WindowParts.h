#pragma once
// What the window services' own files share: the one Qt top-level that shows the window in front,
// the stack of logical windows, a logical window's widgets and the image conversions. Only
// platform/*.cpp include this.
#include <QImage>
#include <QStackedLayout>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Scale.h"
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
    // Commands, clicks and dialogs of the program under way; a close request waits for them.
    int busy = 0;
    bool closePending = false;
    bool quitting = false; // the top-level's close at the program's end goes through
    // Closes the open modal dialog or message box as its window-manager close button would.
    std::function<void()> closeModal;
    std::optional<Window::TitleBar> advertised; // none before the first window is shown
};

WindowStackState& state();

// Held while the program handles a command, a click or a dialog: a close request that arrives
// meanwhile is delivered once the last one ends.
class BusyScope {
public:
    BusyScope() { ++state().busy; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Delivers a command to a window as one piece of the program's work.
void deliverCommand(Window& window, int id);

// Keeps a modal dialog's close function in the state while it is open.
class ModalScope {
public:
    explicit ModalScope(std::function<void()> close) : previous_(std::exchange(state().closeModal, std::move(close))) {}
    ~ModalScope() { state().closeModal = std::move(previous_); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    BusyScope busy_;
    std::function<void()> previous_;
};

// Tells the window manager what a top-level's title bar offers (X11: _MOTIF_WM_HINTS, which
// window managers read again when it changes, so the window is neither re-created nor moved).
// Elsewhere it does nothing.
void advertiseTitleBar(QWidget& topLevel, const Window::TitleBar& bar);
// A dialog's frame: caption, system menu and close box, not resizable.
void advertiseDialogFrame(QWidget& dialog);
// Lets the window manager's close button close an open modal dialog (X11; once, on the first
// top-level).
void watchNativeEvents();
// Raises a top-level and gives it the keyboard, with or without a window manager.
void bringToFront(QWidget& topLevel);
// Asks the window manager to unroll a top-level it rolled up into its title bar (X11: the
// _NET_WM_STATE_SHADED state); nothing where there is no such state.
void unshade(QWidget& topLevel);
// What a second start of the program does to the running one (platform/WindowStack.cpp).
void answerSecondStart();
// Once a modal dialog has closed: the keyboard back to the window, which a window manager that
// gives it to the window under the pointer (twm) would otherwise leave with nobody.
void returnKeyboard();
// The X display's work area and DPI setting, read on a connection of its own before Qt starts;
// nothing when there is no display to connect to. The connection stays open in `held` until the
// caller lets it go, once Qt has its own: a server whose last client leaves resets itself, and
// the next connection waits for that (some 25 ms under an Xvfb with no other client).
std::optional<DesktopFacts> queryX11Desktop(std::shared_ptr<void>& held);

// The one top-level; each logical window is a page of its stacked layout.
class HostWindow : public QWidget {
public:
    HostWindow();
    QStackedLayout* layout_;

    // Where the press with this timestamp landed, in drawing pixels of the top-level, unrounded:
    // screen pixels divided by the scale. Qt rounds the position it hands to the widget inside
    // to the nearer drawing pixel; the native window still has it exactly.
    std::optional<QPointF> pressAt(std::uint64_t timestamp) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::uint64_t pressTime_ = 0;
    QPointF pressPosition_;
    // The window in front at the newest press and at the one before, and whether the release
    // of a double click that pressed nothing is still to come.
    Window* pressFront_ = nullptr;
    Window* previousPressFront_ = nullptr;
    bool swallowRelease_ = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

HostWindow& host();

// Ctrl+C on the top-level copies the window in front (platform/Clipboard.cpp).
void installCopyShortcut(QWidget& topLevel);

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
