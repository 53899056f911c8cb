// Ctrl+C: the window in front as a picture, with the text of its figures, in one clipboard entry.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>

#include "platform/WindowParts.h"

namespace tk::platform {

void installCopyShortcut(QWidget& topLevel) {
    // A window shortcut: it fires while the top-level is the active window, so a modal dialog
    // or an open menu keeps Ctrl+C to itself.
    auto* shortcut = new QShortcut(QKeySequence::Copy, &topLevel);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [] { WindowSystem::copyFrontWindow(); });
}

bool WindowSystem::copyFrontWindow() {
    Window* window = front();
    if (!window || !qApp) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // The pixels as the window shows them now, not as a paint still pending would leave them.
    window->runPendingPaint();
    const Bitmap* own = window->copiedPicture();
    auto* data = new QMimeData;
    data->setImageData(own ? imageOf(*own) : imageOf(window->clientSurface()).copy());
    const std::string text = window->copiedText();
    if (!text.empty()) data->setText(qs(text));
    clipboard->setMimeData(data); // the clipboard owns data from here on
    return true;
}

} // namespace tk::platform
