// Start and end of the Qt application, and what belongs to the program as a whole on the desktop.
#include "platform/Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdlib>

#include "platform/WindowParts.h"

namespace tk::platform {

namespace {

// Whole scale factors only, and the program's font everywhere.
void startQt(int& argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    new QApplication(argc, argv);
    QApplication::setFont(programQFont());
}

} // namespace

Application::Application(int& argc, char** argv, const std::string& name) {
    startQt(argc, argv);
    QCoreApplication::setApplicationName(qs(name));
}

Application::~Application() {
    auto& st = state();
    st.graveyard.clear();
    delete st.host;
    st.host = nullptr;
    delete qApp;
}

int Application::exec() { return QApplication::exec(); }

void Application::ensureOffscreen() {
    if (qApp) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char arg0[] = "tarnwick-test";
    static char* argv[] = {arg0, nullptr};
    startQt(argc, argv);
}

void WindowSystem::setIcon(const Bitmap& icon) { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(imageOf(icon)))); }

} // namespace tk::platform
