// Opening and closing every window many times leaves nothing behind: resident memory stays flat
// and, in the sanitizer build, LeakSanitizer finds nothing at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "tests/support/Fixtures.h"

namespace tk {
namespace {

long residentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Growth : public testing::ProgramTest {
protected:
    // One round: each window of the main window opened, painted and left; the three view
    // windows opened over their date windows.
    void round() {
        for (int button : {1000, 1001, 1002, 1003, 1005, 1008, 1009}) {
            open(button);
            front().clickButton(Cmd::Exit);
            settle();
        }
        for (int button : {1004, 1007, 1006}) {
            open(button);
            front().clickButton(Cmd::ViewButton); // the view
            settle();
            front().clickButton(Cmd::ExitView);
            settle();
            front().clickButton(Cmd::Exit);
            settle();
        }
    }
};

TEST_F(Growth, OpeningAndClosingEveryWindowKeepsMemoryFlat) {
    const long rounds = std::getenv("TK_GROWTH_ROUNDS") ? std::atol(std::getenv("TK_GROWTH_ROUNDS")) : 770;
    const long warmUp = std::min(50L, rounds / 4 + 1);
    for (long i = 0; i < warmUp; ++i) round(); // caches, fonts and allocator pools settle first
    ASSERT_EQ(ViewState, 0);
    const long before = residentKb();
    for (long i = 0; i < rounds; ++i) round();
    const long after = residentKb();
    std::printf("%ld rounds (%ld window openings): resident %ld KB before, %ld KB after\n", rounds, rounds * 13, before,
                after);
    EXPECT_EQ(ViewState, 0);
    EXPECT_EQ(platform::WindowSystem::stack().size(), 1u);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(after - before, 2048) << "resident memory grew";
#endif
}

} // namespace
} // namespace tk
