// Ctrl+C: the window in front as a picture, with the text of its figures, in one clipboard entry.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QShortcut>
#include <QWidget>

#include "platform/WindowParts.h"

namespace tk::platform {

void installCopyShortcut(QWidget& topLevel) {
    // A window shortcut: it fires while the top-level is the active window, so a modal dialog
    // or an open menu keeps Ctrl+C to itself.
    auto* shortcut = new QShortcut(QKeySequence::Copy, &topLevel);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [] { WindowSystem::copyFrontWindow(); });
}

namespace {

// The canvas with its buttons drawn over it, as the screen shows them, rendered at one drawing
// pixel a pixel so that the picture is 640 x 440 at any scale.
QImage clientPicture(Window& window) {
    QWidget* canvas = window.widgets().canvas;
    QImage picture(canvas->size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(1.0);
    picture.fill(Qt::black);
    canvas->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace

bool WindowSystem::copyFrontWindow() {
    Window* window = front();
    if (!window || !qApp) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // The pixels as the window shows them now, not as a paint still pending would leave them.
    window->runPendingPaint();
    const Bitmap* own = window->copiedPicture();
    auto* data = new QMimeData;
    data->setImageData(own ? imageOf(*own) : clientPicture(*window));
    const std::string text = window->copiedText();
    if (!text.empty()) {
        data->setText(qs(text));
        // For programs that ask for a table by its type rather than for text.
        data->setData(QStringLiteral("text/csv"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    clipboard->setMimeData(data); // the clipboard owns data from here on
    return true;
}

} // namespace tk::platform
