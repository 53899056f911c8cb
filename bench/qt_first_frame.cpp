// The yardstick of the start-up: a plain Qt Widgets window with the main window's widgets (its
// menu bar with the same menus, its eleven push buttons and a 640 x 440 picture area), in the
// same font, ended as soon as its first frame is painted. bench/first_frame.sh times it as a whole
// process beside tarnwick-first-frame, both built with the same Qt.
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/WindowCatalog.h"
#include "resources/Resources.h"

namespace {

class Picture : public QWidget {
public:
    Picture() : image_(640, 440, QImage::Format_RGB32) {
        setFixedSize(640, 440);
        image_.fill(QColor(192, 192, 192));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, image_);
        if (!painted_) QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
        painted_ = true;
    }

private:
    QImage image_;
    bool painted_ = false;
};

void addItems(QMenu* menu, const std::vector<tk::platform::MenuItem>& items) {
    for (const auto& item : items) {
        if (item.items.empty())
            menu->addAction(QString::fromStdString(item.text));
        else
            addItems(menu->addMenu(QString::fromStdString(item.text)), item.items);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    QApplication::setFont(font);

    QWidget page;
    page.setWindowTitle(QStringLiteral("Tarnwick Lottery Analyzer"));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(&page);
    bar->setNativeMenuBar(false);
    for (const auto& popup : tk::MainWindowMenu().popups) {
        if (popup.rightAligned) bar->addSeparator();
        addItems(bar->addMenu(QString::fromStdString(popup.text)), popup.items);
    }
    auto* picture = new Picture;
    layout->addWidget(bar);
    layout->addWidget(picture);
    tk::RegisterAllWindows();
    for (const tk::WindowSpec& row : tk::WindowCatalogue())
        if (row.mainButton.id != 0) {
            const tk::ButtonSpec& b = row.mainButton;
            (new QPushButton(QString::fromLatin1(b.text), picture))->setGeometry(b.x, b.y, b.width, b.height);
        }
    (new QPushButton(QStringLiteral("Exit Program"), picture))->setGeometry(259, 260, 120, 70);
    page.show();
    return application.exec();
}
