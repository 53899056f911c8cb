// Our pixels as Qt images: the canvas's blit, the icon, snapshots and scaled PNG files.
#include <QPixmap>
#include <QWidget>

#include "platform/WindowParts.h"

namespace tk::platform {

QImage imageOf(const Surface& s) {
    // No copy is made: the image reads the surface's own pixels, so it must not outlive them. The
    // stride counts pixels, padding included, hence 4 bytes each.
    return QImage(reinterpret_cast<const uchar*>(s.data()), s.width(), s.height(), s.stride() * 4,
                  QImage::Format_RGB32);
}

QImage imageOf(const Bitmap& bitmap) {
    // copy() gives the image its own pixels, so it may outlive the bitmap.
    return QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                  bitmap.width * 4, QImage::Format_RGB32)
        .copy();
}

bool WindowSystem::saveSnapshot(Window& window, const std::string& path) {
    window.runPendingPaint();
    QWidget* page = window.widgets_->page;
    page->ensurePolished();
    // A page not on screen may not have been laid out, so it takes its size hint before the grab.
    if (!page->isVisible()) {
        page->adjustSize();
        page->resize(page->sizeHint());
    }
    QPixmap pm = page->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

bool saveScaledPng(const Bitmap& bitmap, int size, const std::string& path) {
    if (bitmap.width <= 0 || size <= 0) return false;
    // Nearest-neighbour scaling to a square, whatever the bitmap's proportions.
    return imageOf(bitmap)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QString::fromStdString(path), "PNG");
}

} // namespace tk::platform
