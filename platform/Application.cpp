// Start and end of the Qt application, and what belongs to the program as a whole on the desktop.
#include "platform/Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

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
// The desktop's connection comes back to be held until Qt has connected.
std::shared_ptr<void> chooseScale(int argc, char** argv) {
    std::shared_ptr<void> held;
    if (!onX11(argc, argv)) return held;
    UserScale user = UserScale::None;
    if (std::getenv("QT_SCALE_FACTOR")) user = UserScale::Factor;
    for (const char* name : kQtScaleSettings)
        if (std::getenv(name)) user = UserScale::QtSettings;
    // The user's own choice takes nothing from the desktop: no connection to the display to ask it.
    std::optional<DesktopFacts> desktop = user == UserScale::None ? queryX11Desktop(held) : DesktopFacts{};
    if (!desktop) return held;
    desktop->user = user;
    if (const std::optional<int> scale = ChooseScale(*desktop)) setenv("QT_FONT_DPI", std::to_string(96 * *scale).c_str(), 1);
    return held;
}

// Whole scale factors only, and the program's font everywhere. Fontconfig reads its
// configuration and the caches of every font folder at its first use, a third of the start-up's
// instructions, none of which needs Qt: on a thread of its own that runs while Qt connects to
// the display and loads its plugins, and the program's font, just after, finds it done. (Begun
// before the scale's questions to the display, it slowed their round trips by more than it won.)
void startQt(int& argc, char** argv) {
    std::shared_ptr<void> desktop = chooseScale(argc, argv);
    std::jthread fonts([] { FcInit(); });
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    new QApplication(argc, argv);
    desktop.reset();
    fonts.join();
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

namespace {

// The address of a local socket at path; false when the path does not fit the address.
bool socketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.data(), path.size());
    return true;
}

// The listening socket of the running program: each connection is one second start, taken and
// closed at once. The socket file goes when the application does.
class SecondStartListener : public QObject {
public:
    SecondStartListener(int fd, std::string path) : QObject(qApp), fd_(fd), path_(std::move(path)) {
        auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [this] { answer(); });
    }
    ~SecondStartListener() override {
        ::close(fd_);
        ::unlink(path_.c_str());
    }

private:
    void answer() {
        bool any = false;
        for (int peer; (peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; any = true) ::close(peer);
        if (any) answerSecondStart();
    }

    int fd_;
    std::string path_;
};

} // namespace

void Application::answerSecondStartsWithin(const std::string& path, std::chrono::milliseconds delay) {
    QTimer::singleShot(delay, qApp, [this, path] { answerSecondStarts(path); });
}

void Application::answerSecondStarts(const std::string& path) {
    if (std::exchange(answering_, true)) return;
    sockaddr_un address;
    if (!socketAddress(path, &address)) return; // a second start then only ends
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // A socket left behind by a program that crashed; anything else at the path stays, and the
    // bind below fails on it.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    // Only this user may connect (the folder is this user's alone as well).
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return;
    }
    new SecondStartListener(fd, path);
}

namespace {

// One try at the running program's socket: connected, refused for good, or not answering yet
// (no socket at the path, or one that nobody listens on: a program still starting, before it has
// bound its own in place of the one a crash left).
enum class Answer { Connected, NotYet, Refused };

Answer tryToReach(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Answer::Refused;
    Answer answer = Answer::Connected;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EAGAIN) { // a full queue of waiting starts: wait for room, not for ever
            pollfd waiting{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            const bool room = ::poll(&waiting, 1, 2000) == 1 &&
                              ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
            answer = room ? Answer::Connected : Answer::Refused;
        } else {
            answer = errno == ENOENT || errno == ECONNREFUSED ? Answer::NotYet : Answer::Refused;
        }
    }
    ::close(fd);
    return answer;
}

} // namespace

bool Application::bringRunningProgramToFront(const std::string& path, std::chrono::milliseconds patience) {
    sockaddr_un address;
    if (!socketAddress(path, &address)) return false;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Answer answer = tryToReach(address);
        if (answer != Answer::NotYet) return answer == Answer::Connected;
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void WindowSystem::setIcon(const Bitmap& icon) { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(imageOf(icon)))); }

} // namespace tk::platform
