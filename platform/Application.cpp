// Start and end of the Qt application, and what belongs to the program as a whole on the desktop.
#include "platform/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/WindowParts.h"

namespace tk::platform {

namespace {

// Qt's settings other than QT_SCALE_FACTOR through which a user decides the scale.
constexpr const char* kQtScaleSettings[] = {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                                            "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"};

// Qt on an X display: the platform named on the command line or in QT_QPA_PLATFORM, else the
// default, unless the session is a Wayland one, where Qt prefers Wayland and the compositor
// scales.
bool onX11(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return std::strncmp(argv[i + 1], "xcb", 3) == 0;
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) return std::strncmp(platform, "xcb", 3) == 0;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return !session || std::strcmp(session, "wayland") != 0;
}

// Qt scales by the desktop's DPI: telling it the DPI of the chosen scale (96 per step) makes it
// scale by exactly that, with everything else as at that DPI.
void chooseScale(int argc, char** argv) {
    if (!onX11(argc, argv)) return;
    std::optional<DesktopFacts> desktop = queryX11Desktop();
    if (!desktop) return;
    if (std::getenv("QT_SCALE_FACTOR")) desktop->user = UserScale::Factor;
    for (const char* name : kQtScaleSettings)
        if (std::getenv(name)) desktop->user = UserScale::QtSettings;
    if (const std::optional<int> scale = ChooseScale(*desktop)) setenv("QT_FONT_DPI", std::to_string(96 * *scale).c_str(), 1);
}

// Whole scale factors only, and the program's font everywhere.
void startQt(int& argc, char** argv) {
    chooseScale(argc, argv);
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
        answerSecondStart();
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
