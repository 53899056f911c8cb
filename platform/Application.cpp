// Start and end of the Qt application, and what belongs to the program as a whole on the desktop.
#include "platform/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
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

Application::Application(int& argc, char** argv, const std::string& name, const std::string& desktopId) {
    startQt(argc, argv);
    QCoreApplication::setApplicationName(qs(name));
    QGuiApplication::setDesktopFileName(qs(desktopId));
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

void Application::answerSecondStarts(const std::string& path) {
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(path);
    QLocalServer::removeServer(name); // left behind by a program that crashed
    if (!server->listen(name)) return; // a second start then only ends
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* peer = server->nextPendingConnection()) peer->deleteLater();
        QWidget& top = host();
        if (top.isMinimized()) top.setWindowState(top.windowState() & ~Qt::WindowMinimized);
        bringToFront(top);
        if (QWidget* modal = QApplication::activeModalWidget()) bringToFront(*modal);
    });
}

bool Application::bringRunningProgramToFront(const std::string& path) {
    static int argc = 1;
    static char arg0[] = "tarnwick-analyzer";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication core(argc, argv); // sockets want an application object; no window is made
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(2000)) return false;
    socket.disconnectFromServer();
    return true;
}

void WindowSystem::setIcon(const Bitmap& icon) { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(imageOf(icon)))); }

} // namespace tk::platform
