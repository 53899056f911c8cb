#pragma once
// Window services over Qt Widgets. The program sees logical windows, each with a title, an owner,
// a menu, push buttons and a persistent client surface; one Qt top-level shows the window in front.
// Every button press and menu choice reaches command(id); the paint runs for the window's own
// invalidations, clipped to them, and whenever the window is shown or uncovered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceTypes.h"
#include "platform/Surface.h"

namespace tk::platform {

inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 440;
// The background of the one window class: a client area starts with it, and is erased to it
// when the window is uncovered, before its paint.
inline constexpr Rgb kClassBackground = rgb(192, 192, 192);

class Window;

// Draws on a window outside paint and puts the result on the screen when it goes out of scope.
class DrawingContext {
public:
    explicit DrawingContext(Window& window);
    ~DrawingContext();
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;
    Surface& surface() { return surface_; }
    operator Surface&() { return surface_; }

private:
    Window& window_;
    Surface& surface_;
    bool nested_;
};

class Window {
public:
    Window(Window* owner, std::string title);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Events. paint draws on the surface, which is clipped to the area being repainted.
    virtual void paint(Surface& surface) = 0;
    virtual void command(int id) = 0;
    virtual void leftButtonDown(int /*x*/, int /*y*/) {}
    // The window manager's close button (or Alt+F4) while this window is in front. It arrives
    // from the event loop once no paint, command or dialog of the program is under way.
    virtual void closeRequested() {}
    // What Ctrl+C copies: a picture (the client area unless the window names a bitmap of its
    // own) and, where the window has figures, their text beside it in the same clipboard entry.
    virtual const Bitmap* copiedPicture() const { return nullptr; }
    virtual std::string copiedText() const { return {}; }

    // What the top-level's title bar offers while this window is in front. A close button is
    // always there (it runs closeRequested); there is never a maximize box or a sizing border.
    struct TitleBar {
        bool systemMenu = false;
        bool minimizeBox = false;
        friend bool operator==(const TitleBar&, const TitleBar&) = default;
    };
    void setTitleBar(TitleBar bar);
    TitleBar titleBar() const { return titleBar_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    Window* owner() const { return owner_; }

    void addButton(int id, const std::string& text, int x, int y, int width, int height);
    bool hasButton(int id) const;
    Rect buttonRect(int id) const;
    std::string buttonText(int id) const;
    std::vector<int> buttonIds() const; // in creation order

    void setMenu(const MenuResource& menu);
    const std::string& menuName() const { return menuName_; }
    void enableMenuItem(int id, bool enabled);
    bool hasMenuItem(int id) const;
    bool menuItemEnabled(int id) const;
    std::string menuItemText(int id) const;
    std::vector<std::string> menuBarTexts() const; // the pop-up titles left to right
    std::vector<int> menuItemIds() const;
    bool menuPopupRightAligned(const std::string& text) const;

    // Marks a rectangle for repainting, without erasing what is there.
    void invalidate(const Rect& area);
    void invalidateAll() { invalidate({0, 0, kClientWidth, kClientHeight}); }
    Rect pendingInvalidation() const { return dirty_; }

    // The client-area pixels as last drawn.
    Surface& clientSurface() { return surface_; }
    const Surface& clientSurface() const { return surface_; }

    // Drive the window as a user would, through the real controls (tests and the snapshot tool).
    // A grayed menu item or a button of a window not in front does nothing.
    void clickButton(int id);
    void chooseMenuItem(int id);
    void pressLeftButton(int x, int y);

    // Runs the paint for the pending invalidation now (the window system calls it for the
    // window in front).
    void runPendingPaint();

    struct Widgets;
    Widgets& widgets() { return *widgets_; }

private:
    friend class DrawingContext;
    friend class WindowSystem;

    Window* owner_;
    std::string title_;
    std::string menuName_;
    Surface surface_;
    Rect dirty_;
    bool painting_ = false;
    bool drawing_ = false;
    TitleBar titleBar_;
    std::unique_ptr<Widgets> widgets_;
};

// What a test sees of an open modal dialog or message box, and how it closes it.
struct OpenDialog {
    std::string caption;
    std::vector<std::string> texts;
    int widthPx = 0, heightPx = 0;
    int xPx = 0, yPx = 0; // relative to the parent's client area
    std::function<void()> pressEscape, pressEnter, clickOk, closeByWindowManager;
    std::function<void(bool yes)> answer; // message boxes
    // Help and About dialogs: a PNG of the window that opened it with the dialog over it.
    std::function<bool(const std::string& path)> saveSnapshot;
};

class WindowSystem {
public:
    // Puts a window in front, covering its owner exactly, and paints it. Returns 0, or the error
    // code of a creation failure (see failNextCreation), in which case nothing is shown.
    static int show(Window& window);
    // Takes a window off the screen; the window below is uncovered and repainted. The object
    // itself is destroyed later, outside the handler that asked for it.
    static void close(Window& window);
    static void destroyLater(std::unique_ptr<Window> window);
    static Window* front();
    static std::vector<Window*> stack();

    // Delivers an internal command to the window in front and returns after it is performed.
    static void sendCommand(int id);

    // What the window manager's close button does: asks the window in front to close, from the
    // event loop and after whatever paint, command or dialog is under way. While a modal dialog
    // is open it closes that dialog only.
    static void requestClose();

    // Runs pending paints and deferred destructions (what the event loop does between events).
    static void processPending();
    // Tests and tools without a running event loop: everything the loop would do now, Qt's own
    // queued work included, then processPending.
    static void processEvents();

    // Modal dialogs. While one is open, the window that opened it takes no input.
    static void runDialog(Window& parent, const DialogResource& dialog, const Bitmap* icon);
    // "Application Error": true for Yes, false for No.
    static bool errorBox(Window* parent, int code);
    // A warning with one OK button, for failures the user must know about (a draw that could
    // not be saved, a store that cannot be used). Goes through the dialog hook like the others.
    static void messageBox(Window* parent, const std::string& caption, const std::string& text);
    // Tests: called with every dialog or message box once it is open and modal.
    static void setDialogHook(std::function<void(OpenDialog&)> hook);

    // Tests: the next show() fails with this code.
    static void failNextCreation(int errorCode);

    // The top-level's window title and its client position on the screen (X11 tests).
    static std::string topLevelTitle();
    // The title bar the top-level advertises to the window manager now.
    static Window::TitleBar topLevelTitleBar();
    // The icon of every program window (the window class's icon).
    static void setIcon(const Bitmap& icon);
    static void quit(int code);

    // Measurement: called once, when the first frame has reached the screen.
    static void setFirstFrameHook(std::function<void()> hook);

    // Ctrl+C in the window in front (a modal dialog keeps its own keys): its picture and text
    // on the clipboard as one entry. False when there is no window or no clipboard.
    static bool copyFrontWindow();

    // Snapshot of the whole window in front (menu bar, client area, buttons) as a PNG file.
    static bool saveSnapshot(Window& window, const std::string& path);
};

// Writes a bitmap as a PNG of size x size pixels, each source pixel repeated (no smoothing).
bool saveScaledPng(const Bitmap& bitmap, int size, const std::string& path);

} // namespace tk::platform
