// What the program does with X11 itself: what the desktop tells before Qt starts (its work area
// and DPI, for the scale), the frame it asks of the window manager, and the
// window manager's close request while a modal dialog is open. Qt always offers a sizing border
// and knows no way to change a shown window's frame short of re-creating it; the Motif hints
// below are what window managers read for both, and they read them again whenever the property
// changes. Qt drops a close request for a window that a modal dialog blocks; the program closes
// the dialog instead.
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/WindowParts.h"

namespace tk::platform {

namespace {

// The Motif window-manager hints: which functions the window manager offers and which parts of
// the frame it draws.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4, kFunctionMinimize = 8, kFunctionClose = 32;
constexpr std::uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* c, std::string_view name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t asked) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Every atom the program names on Qt's connection, asked for all at once at the first use of
// any: one round trip to the server where one each held up the start-up four times.
struct Atoms {
    xcb_atom_t motifHints, supportingWmCheck, protocols, deleteWindow, wmName, utf8, wmState, netWmState, shaded;
};

const Atoms& atoms(xcb_connection_t* c) {
    static const Atoms named = [c] {
        constexpr std::string_view names[] = {"_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK", "WM_PROTOCOLS",
                                              "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING",
                                              "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_SHADED"};
        xcb_intern_atom_cookie_t asked[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) asked[i] = askAtom(c, names[i]);
        xcb_atom_t got[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) got[i] = atomOf(c, asked[i]);
        return Atoms{got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8]};
    }();
    return named;
}

void setMotifHints(QWidget& topLevel, std::uint32_t functions, std::uint32_t decorations) {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_atom_t atom = atoms(c).motifHints;
    if (atom == XCB_ATOM_NONE) return;
    const std::uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
    const auto window = static_cast<xcb_window_t>(topLevel.winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 5, hints);
    xcb_flush(c);
}

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
bool windowManagerRunning(xcb_connection_t* c) {
    const xcb_atom_t check = atoms(c).supportingWmCheck;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || check == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return running;
}

// Watches the program's X events for WM_DELETE_WINDOW to the top-level while a modal dialog is
// open: what the close button does then is close the dialog only.
class NativeEvents : public QAbstractNativeEventFilter {
public:
    NativeEvents(xcb_connection_t* c)
        : protocols_(atoms(c).protocols), deleteWindow_(atoms(c).deleteWindow) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        auto& st = state();
        if (m->type != protocols_ || m->data.data32[0] != deleteWindow_ || !st.host || !st.closeModal) return false;
        if (m->window != static_cast<xcb_window_t>(st.host->winId())) return false;
        st.closeModal();
        return true;
    }

private:
    xcb_atom_t protocols_, deleteWindow_;
};

} // namespace

void watchNativeEvents() {
    xcb_connection_t* c = connection();
    static NativeEvents* filter = nullptr;
    if (!c || filter) return;
    filter = new NativeEvents(c);
    qGuiApp->installNativeEventFilter(filter);
}


namespace {

// The name the running window manager gives itself; empty without one.
std::string windowManagerName(xcb_connection_t* c) {
    const xcb_atom_t check = atoms(c).supportingWmCheck, name = atoms(c).wmName, utf8 = atoms(c).utf8;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || check == XCB_ATOM_NONE) return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t wm = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (wm == XCB_WINDOW_NONE) return {};
    reply = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, utf8, 0, 64), nullptr);
    std::string text;
    if (reply && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// Window managers that read a window's Motif hints only when it is mapped: a title bar changed
// on a shown window stays as it was until the window is mapped again. (Fluxbox keeps the
// minimize button of the main window on every analysis window, and it minimizes the program.)
bool readsHintsOnlyAtMap(xcb_connection_t* c) {
    const std::string name = windowManagerName(c);
    return name == "Fluxbox";
}

bool viewable(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return result;
}

// Withdraws a shown top-level and maps it again where it was, so that the window manager reads
// its hints anew. The withdrawal is the one the window-manager conventions give: an unmap and a
// synthetic UnmapNotify to the root, after which the window manager drops WM_STATE; the map
// waits for that (a second at most), or the window manager could take it for the old window.
void remap(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t wmState = atoms(c).wmState;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || wmState == XCB_ATOM_NONE) return;
    xcb_unmap_window(c, window);
    // A sent event is always 32 bytes; the unmap event's own struct is shorter.
    union {
        xcb_unmap_notify_event_t event;
        char bytes[32];
    } withdraw{};
    withdraw.event.response_type = XCB_UNMAP_NOTIFY;
    withdraw.event.event = screen->root;
    withdraw.event.window = window;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   withdraw.bytes);
    xcb_flush(c);
    for (int i = 0; i < 100; ++i) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr);
        const bool withdrawn = !reply || xcb_get_property_value_length(reply) < 4 ||
                               *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == 0;
        std::free(reply);
        if (withdrawn) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_map_window(c, window);
    xcb_flush(c);
}

} // namespace

void advertiseTitleBar(QWidget& topLevel, const Window::TitleBar& bar) {
    std::uint32_t functions = kFunctionMove | kFunctionClose, decorations = kDecorBorder | kDecorTitle;
    if (bar.systemMenu) decorations |= kDecorMenu;
    if (bar.minimizeBox) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    setMotifHints(topLevel, functions, decorations);
    xcb_connection_t* c = connection();
    if (!c || !topLevel.testAttribute(Qt::WA_WState_Created)) return;
    const auto window = static_cast<xcb_window_t>(topLevel.winId());
    // A window not shown yet (the first title bar of all) is not mapped: no need to ask.
    if (topLevel.isVisible() && viewable(c, window) && readsHintsOnlyAtMap(c)) {
        remap(c, window);
        bringToFront(topLevel);
    }
}

void advertiseDialogFrame(QWidget& dialog) {
    setMotifHints(dialog, kFunctionMove | kFunctionClose, kDecorBorder | kDecorTitle | kDecorMenu);
}

namespace {

// A property of the root window, asked for now and read by the functions below, so that several
// requests share one round trip to the server; nothing is asked for an atom the server lacks.
std::optional<xcb_get_property_cookie_t> askProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property,
                                                     xcb_atom_t type, std::uint32_t length) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    return xcb_get_property(c, 0, root, property, type, 0, length);
}

// The property as 32-bit values; empty when unset.
std::vector<std::uint32_t> cardinals(xcb_connection_t* c, std::optional<xcb_get_property_cookie_t> asked) {
    std::vector<std::uint32_t> values;
    if (!asked) return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, *asked, nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The property as a string; empty when unset.
std::string text(xcb_connection_t* c, std::optional<xcb_get_property_cookie_t> asked) {
    std::string value;
    if (!asked) return value;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, *asked, nullptr);
    if (reply && reply->format == 8)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// "Xft.dpi: 144" among the X resources, where desktops keep their DPI setting and Qt reads it.
int resourceDpi(const std::string& resources) {
    for (std::size_t at = 0; at < resources.size();) {
        const std::size_t end = std::min(resources.find('\n', at), resources.size());
        const std::string_view line(resources.data() + at, end - at);
        constexpr std::string_view key = "Xft.dpi:";
        if (line.substr(0, key.size()) == key) return std::atoi(std::string(line.substr(key.size())).c_str());
        at = end + 1;
    }
    return 0;
}

} // namespace

std::optional<DesktopFacts> queryX11Desktop(std::shared_ptr<void>& held) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    DesktopFacts facts;
    if (const xcb_screen_t* screen = screens.rem ? screens.data : nullptr) {
        facts.availableWidth = screen->width_in_pixels;
        facts.availableHeight = screen->height_in_pixels;
        // The DPI first, with the two atoms of the work area asked in the same round trip: at a
        // DPI that asks for no more than 1 the work area lowers nothing, and the desktop is not
        // asked for it (the common desktop, one round trip in place of two).
        const xcb_intern_atom_cookie_t areaAtom = askAtom(c, "_NET_WORKAREA"), desktopAtom = askAtom(c, "_NET_CURRENT_DESKTOP");
        const auto resources = askProperty(c, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 1 << 16);
        if (const int dpi = resourceDpi(text(c, resources)); dpi > 0) facts.dpi = dpi;
        if (DpiScale(facts.dpi) == 1) {
            xcb_discard_reply(c, areaAtom.sequence);
            xcb_discard_reply(c, desktopAtom.sequence);
        } else {
            const auto areaAsked = askProperty(c, screen->root, atomOf(c, areaAtom), XCB_ATOM_CARDINAL, 1024);
            const auto desktopAsked = askProperty(c, screen->root, atomOf(c, desktopAtom), XCB_ATOM_CARDINAL, 1024);
            // A window manager that keeps panels or docks says what is left beside them, per desktop.
            const std::vector<std::uint32_t> area = cardinals(c, areaAsked);
            const std::vector<std::uint32_t> current = cardinals(c, desktopAsked);
            const std::size_t desktop = current.empty() ? 0 : current[0];
            if (area.size() >= 4 * (desktop + 1)) {
                facts.availableWidth = std::min<int>(facts.availableWidth, static_cast<int>(area[4 * desktop + 2]));
                facts.availableHeight = std::min<int>(facts.availableHeight, static_cast<int>(area[4 * desktop + 3]));
            }
        }
    }
    held = std::shared_ptr<void>(c, [](void* open) { xcb_disconnect(static_cast<xcb_connection_t*>(open)); });
    return facts;
}

void unshade(QWidget& topLevel) {
    xcb_connection_t* c = connection();
    if (!c || !topLevel.isVisible()) return;
    const xcb_atom_t wmState = atoms(c).netWmState, shaded = atoms(c).shaded;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || wmState == XCB_ATOM_NONE || shaded == XCB_ATOM_NONE) return;
    // The window manager owns the state of a mapped window: the request goes to the root.
    static_assert(sizeof(xcb_client_message_event_t) == 32, "a sent event is 32 bytes");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(topLevel.winId());
    request.type = wmState;
    request.data.data32[0] = 0; // remove
    request.data.data32[1] = shaded;
    request.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

void bringToFront(QWidget& topLevel) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return; // nothing to raise
    topLevel.raise();
    topLevel.activateWindow();
    // Without a window manager Qt sets the focus with the time of the program's last event,
    // which the server ignores once another client has taken the focus since: take it now.
    xcb_connection_t* c = connection();
    if (!c || !topLevel.isVisible() || windowManagerRunning(c)) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(topLevel.winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

} // namespace tk::platform
