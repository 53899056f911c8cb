// Modal dialogs from their resources, and the two message boxes. Each one is handed to the
// dialog hook once it is open, so that tests can read and close it.
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "platform/DialogLayout.h"
#include "platform/Font.h"
#include "platform/WindowParts.h"

namespace tk::platform {

namespace {

// Once the dialog is open: a frame that does not resize, on top of the window and with the
// keyboard, with or without a window manager (without one, nothing else would raise it above the
// window or give it the focus), then the test hook.
void runHooked(QWidget& dialog, OpenDialog& view) {
    // Alt+F4 closes it as its close button does, also where no window manager takes the key.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), &dialog);
    QObject::connect(altF4, &QShortcut::activated, [] {
        if (auto close = state().closeModal) close();
    });
    QTimer::singleShot(0, &dialog, [&dialog, &view, hook = state().dialogHook] {
        // Only now: asking for the native window before the dialog is shown gives the window
        // below a native child of its own.
        advertiseDialogFrame(dialog);
        bringToFront(dialog);
        if (hook) hook(view);
    });
}

// A message box belongs to the window in front: transient for the top-level that shows it.
QWidget* ownerOfBox(Window* parent) { return parent || !state().stack.empty() ? static_cast<QWidget*>(&host()) : nullptr; }

void sendKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

void returnKeyboard() {
    auto& st = state();
    if (!st.host || !st.host->isVisible() || QApplication::activeModalWidget()) return;
    bringToFront(*st.host);
}

void WindowSystem::setDialogHook(std::function<void(OpenDialog&)> hook) { state().dialogHook = std::move(hook); }

void WindowSystem::runDialog(Window& parent, const DialogResource& res, const Bitmap* icon) {
    const DialogLayout layout = LayOutDialog(res, Font::program());
    const int width = layout.rect.right - layout.rect.left, height = layout.rect.bottom - layout.rect.top;

    QDialog dialog(&host(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(qs(res.caption));
    dialog.setModal(true);
    dialog.setFont(programQFont());
    dialog.setFixedSize(width, height);
    OpenDialog view;
    view.caption = res.caption;
    view.widthPx = width;
    view.heightPx = height;
    view.xPx = layout.rect.left;
    view.yPx = layout.rect.top;
    QPushButton* ok = nullptr;
    for (const PlacedControl& placed : layout.controls) {
        const DialogControl& c = *placed.control;
        const QRect g(placed.rect.left, placed.rect.top, placed.rect.right - placed.rect.left,
                      placed.rect.bottom - placed.rect.top);
        switch (c.kind) {
        case DialogControl::Kind::Text:
        case DialogControl::Kind::CentredText: {
            // One label per wrapped line, a line box apart: the lines the fit tests check.
            const Qt::Alignment align =
                (c.kind == DialogControl::Kind::Text ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
            for (std::size_t i = 0; i < placed.lines.size(); ++i) {
                auto* label = new QLabel(qs(placed.lines[i]), &dialog);
                label->setAlignment(align);
                label->setGeometry(g.x(), g.y() + static_cast<int>(i) * kLineHeight, g.width(), kLineHeight);
            }
            view.texts.push_back(c.text);
            break;
        }
        case DialogControl::Kind::Icon: {
            auto* label = new QLabel(&dialog);
            if (icon) label->setPixmap(QPixmap::fromImage(imageOf(*icon)));
            label->setGeometry(g.x(), g.y(), icon ? icon->width : g.width(), icon ? icon->height : g.height());
            break;
        }
        case DialogControl::Kind::BlackFrame: {
            auto* frame = new QFrame(&dialog);
            frame->setStyleSheet("border: 1px solid black;");
            frame->setGeometry(g);
            frame->lower();
            break;
        }
        case DialogControl::Kind::OkButton:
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
    view.clickOk = [ok, &dialog] { ok ? ok->click() : dialog.accept(); };
    view.closeByWindowManager = [&dialog] { dialog.close(); };
    view.answer = [&dialog](bool) { dialog.reject(); };
    view.saveSnapshot = [&parent, &dialog, &view](const std::string& path) {
        QWidget* page = parent.widgets().page;
        QPixmap picture = page->grab();
        const QPoint at = parent.widgets().canvas->mapTo(page, QPoint(view.xPx, view.yPx));
        QPainter painter(&picture);
        painter.drawPixmap(at, dialog.grab());
        painter.setPen(Qt::black);
        painter.drawRect(at.x() - 1, at.y() - 1, view.widthPx + 1, view.heightPx + 1);
        painter.end();
        return picture.save(QString::fromStdString(path), "PNG");
    };
    ModalScope modal([&dialog] { dialog.reject(); });
    runHooked(dialog, view);
    dialog.exec();
    returnKeyboard();
}

bool WindowSystem::errorBox(Window* parent, int code) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                    QStringLiteral("Error code = %1. Continue?").arg(code), QMessageBox::Yes | QMessageBox::No,
                    ownerOfBox(parent));
    box.setFont(programQFont());
    OpenDialog view;
    view.caption = "Application Error";
    view.texts = {box.text().toStdString()};
    view.answer = [&box](bool yes) { box.done(yes ? QMessageBox::Yes : QMessageBox::No); };
    view.pressEscape = [&box] { box.done(QMessageBox::No); };
    view.pressEnter = [&box] { box.done(QMessageBox::Yes); };
    view.clickOk = view.pressEnter;
    view.closeByWindowManager = view.pressEscape;
    ModalScope modal(view.closeByWindowManager);
    runHooked(box, view);
    const bool yes = box.exec() == QMessageBox::Yes;
    returnKeyboard();
    return yes;
}

void WindowSystem::messageBox(Window* parent, const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, qs(caption), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, ownerOfBox(parent));
    box.setFont(programQFont());
    OpenDialog view;
    view.caption = caption;
    view.texts = {text};
    view.answer = [&box](bool) { box.done(QMessageBox::Ok); };
    view.pressEscape = view.pressEnter = view.clickOk = view.closeByWindowManager = [&box] { box.done(QMessageBox::Ok); };
    ModalScope modal(view.closeByWindowManager);
    runHooked(box, view);
    box.exec();
    returnKeyboard();
}

} // namespace tk::platform
