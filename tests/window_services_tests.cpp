// The window layer on Qt's offscreen platform: command dispatch, graying, repaint clipping,
// immediate redraws, modal dialogs and the single-instance lock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "shell/Primitives.h"

namespace tk {
namespace {

using platform::Rect;
using platform::Window;
using platform::WindowSystem;

class ProbeWindow : public Window {
public:
    explicit ProbeWindow(Window* owner = nullptr) : Window(owner, "Probe") {
        addButton(700, "Press", 10, 400, 100, 30);
        setMenu(RegressionAnalyzerMenu());
    }
    void paint(platform::Surface& s) override {
        ++paints;
        lastClip = s.clip();
        DrawFilledBox(s, 0, 0, 640, 440, 20, colour); // a 10-pixel band inside the edges
    }
    void command(int id) override { commands.push_back(id); }
    void leftButtonDown(int x, int y) override { clicks.push_back({x, y}); }

    int paints = 0;
    Rect lastClip;
    Rgb colour = Red;
    std::vector<int> commands;
    std::vector<std::pair<int, int>> clicks;
};

void settle() {
    for (int i = 0; i < 3; ++i) WindowSystem::processPending();
}

class WindowServices : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSystem::show(w);
        settle();
    }
    void TearDown() override {
        WindowSystem::setDialogHook(nullptr);
        WindowSystem::close(w);
        settle();
    }
    ProbeWindow w;
};

TEST_F(WindowServices, ButtonsAndMenuItemsReachTheDispatchWithTheirIds) {
    w.clickButton(700);
    w.chooseMenuItem(617);
    w.chooseMenuItem(110); // the help item of this menu, delivered like any other
    EXPECT_EQ(w.commands, (std::vector<int>{700, 617, 110}));
    EXPECT_EQ(w.menuBarTexts(), (std::vector<std::string>{"Number to Test", "Help"}));
    EXPECT_TRUE(w.menuPopupRightAligned("Help"));
    EXPECT_FALSE(w.menuPopupRightAligned("Number to Test"));
    EXPECT_EQ(w.menuItemText(608), "  8");
}

TEST_F(WindowServices, AGrayedItemSendsNothingUntilEnabledAgain) {
    w.enableMenuItem(605, false);
    EXPECT_FALSE(w.menuItemEnabled(605));
    w.chooseMenuItem(605);
    EXPECT_TRUE(w.commands.empty());
    w.enableMenuItem(605, true);
    w.chooseMenuItem(605);
    EXPECT_EQ(w.commands, (std::vector<int>{605}));
}

TEST_F(WindowServices, ShowingPaintsTheWholeClientArea) {
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.lastClip, (Rect{0, 0, 640, 440}));
    EXPECT_EQ(w.clientSurface().pixel(320, 200), LightGrey);
}

TEST_F(WindowServices, InvalidateWithoutEraseRepaintsOnlyTheRectangle) {
    w.colour = Blue;
    w.invalidate({3, 3, 637, 394});
    EXPECT_EQ(w.paints, 1); // not before the event loop runs
    settle();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w.lastClip, (Rect{3, 3, 637, 394}));
    const auto& s = w.clientSurface();
    EXPECT_EQ(s.pixel(3, 200), Blue); // the new band, inside the rectangle
    EXPECT_EQ(s.pixel(636, 200), Blue);
    EXPECT_EQ(s.pixel(2, 200), Red); // the old band, outside it
    EXPECT_EQ(s.pixel(637, 200), Red);
    EXPECT_EQ(s.pixel(320, 435), Red);
    EXPECT_EQ(s.pixel(320, 393), LightGrey);
}

TEST_F(WindowServices, ImmediateRedrawLandsOnTheWindowAtOnce) {
    {
        platform::DrawingContext dc(w);
        DrawLine(dc, 100, 100, 200, 100, PenStyle::Solid, 1, Green);
    }
    EXPECT_EQ(w.clientSurface().pixel(150, 100), Green);
    EXPECT_EQ(w.paints, 1);
}

TEST_F(WindowServices, InternalCommandsArePerformedBeforeTheSenderGoesOn) {
    WindowSystem::sendCommand(11116);
    EXPECT_EQ(w.commands, (std::vector<int>{11116}));
}

TEST_F(WindowServices, LeftButtonPressesArriveInClientCoordinates) {
    w.pressLeftButton(47, 392);
    EXPECT_EQ(w.clicks, (std::vector<std::pair<int, int>>{{47, 392}}));
}

TEST_F(WindowServices, CoveringAndUncoveringRepaintsTheOwner) {
    ProbeWindow child(&w);
    WindowSystem::show(child);
    settle();
    EXPECT_EQ(WindowSystem::front(), &child);
    EXPECT_EQ(WindowSystem::topLevelTitle(), "Probe");
    w.clickButton(700); // covered: its buttons take no input
    EXPECT_TRUE(w.commands.empty());
    const int before = w.paints;
    WindowSystem::close(child);
    settle();
    EXPECT_EQ(WindowSystem::front(), &w);
    EXPECT_EQ(w.paints, before + 1);
}

TEST_F(WindowServices, AModalDialogClosesOnEscapeEnterOkAndTheWindowManager) {
    for (const platform::DialogResource* dialog : AllDialogs())
    for (int way = 0; way < 5; ++way) {
        std::string caption;
        WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
            caption = d.caption;
            switch (way) {
            case 0: d.pressEscape(); break;
            case 1: d.pressEnter(); break;
            case 2: d.clickOk(); break;
            case 3: d.closeByWindowManager(); break;
            default: d.answer(true); break;
            }
        });
        WindowSystem::runDialog(w, *dialog, &IconBitmap()); // returns only once closed
        EXPECT_EQ(caption, dialog->caption) << way;
    }
    EXPECT_TRUE(w.commands.empty());
}

TEST_F(WindowServices, ACloseRequestWaitsForTheCommandAndThePaintUnderWay) {
    struct Closing : ProbeWindow {
        void command(int id) override {
            ProbeWindow::command(id);
            WindowSystem::requestClose();
            WindowSystem::processEvents(); // an event loop inside the command
            closesDuringCommand = closes;
        }
        void paint(platform::Surface& s) override {
            ProbeWindow::paint(s);
            if (closeInPaint) {
                WindowSystem::requestClose();
                WindowSystem::processPending();
                closesDuringPaint = closes;
            }
        }
        void closeRequested() override { ++closes; }
        int closes = 0, closesDuringCommand = -1, closesDuringPaint = -1;
        bool closeInPaint = false;
    } w2;
    WindowSystem::show(w2);
    settle();
    w2.clickButton(700);
    EXPECT_EQ(w2.closesDuringCommand, 0);
    settle();
    EXPECT_EQ(w2.closes, 1);

    w2.closeInPaint = true;
    w2.invalidateAll();
    settle();
    EXPECT_EQ(w2.closesDuringPaint, 1);
    EXPECT_EQ(w2.closes, 2);
    WindowSystem::close(w2);
}

// Quitting from the event loop takes the window from the screen before its widgets are taken
// down, as a Qt program's own quit does; without a loop (a test, a command run directly) it
// leaves everything as it is.
TEST_F(WindowServices, QuittingClosesTheTopLevelAndEndsTheLoopWithItsCode) {
    auto shownTopLevels = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) n += top->isVisible();
        return n;
    };
    ASSERT_EQ(shownTopLevels(), 1);
    WindowSystem::quit(7);
    EXPECT_EQ(shownTopLevels(), 1);
    QTimer::singleShot(0, [] { WindowSystem::quit(7); });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(shownTopLevels(), 0);
    EXPECT_EQ(w.commands.size(), 0u); // the close ran no window's Exit
    // Closing the last window leaves no quit of Qt's own behind, to end whatever loop runs next.
    struct QuitCounter : QObject {
        int quits = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            quits += e->type() == QEvent::Quit;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.quits, 0);
}

TEST_F(WindowServices, CreationFailureShowsNothing) {
    ProbeWindow child(&w);
    WindowSystem::failNextCreation(7);
    EXPECT_EQ(WindowSystem::show(child), 7);
    EXPECT_EQ(WindowSystem::front(), &w);
    EXPECT_EQ(WindowSystem::show(child), 0);
    WindowSystem::close(child);
}

// A second start that comes while the running program is still starting finds no socket yet, or
// the one a crash left with nobody listening: it waits for the answer, within its patience.
TEST(SecondStart, WaitsForTheRunningProgramToAnswerWithinItsPatience) {
    char folder[] = "/tmp/tk-second-start-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/draws.socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const auto bindSocket = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };

    EXPECT_FALSE(platform::Application::bringRunningProgramToFront(path, std::chrono::milliseconds(50)));

    const int stale = bindSocket(); // bound, never listening: a crashed program's socket
    int listening = -1;
    std::thread starting([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(stale);
        ::unlink(path.c_str());
        listening = bindSocket();
        EXPECT_EQ(::listen(listening, 8), 0);
    });
    EXPECT_TRUE(platform::Application::bringRunningProgramToFront(path, std::chrono::seconds(10)));
    starting.join();
    const int peer = ::accept(listening, nullptr, nullptr);
    EXPECT_GE(peer, 0) << "the second start's connection waits in the running program's queue";
    ::close(peer);
    ::close(listening);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

} // namespace
} // namespace tk
