// The title, the menu, the information page and the exit screen as one visit through the
// program shows them, taken as runner shots.
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

uint8_t At(const std::vector<uint8_t>& idx, int x, int y) { return idx[size_t(y) * 640 + size_t(x)]; }

int CountColour(const std::vector<uint8_t>& idx, int x1, int y1, int x2, int y2, uint8_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += At(idx, x, y) == colour;
    return n;
}

} // namespace

TEST(Screens, TitleMenuInformationAndExitWalk) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir,
        "wait 3000\n"
        "shot title\n"          // the first title screen, faded in
        "wait 10500\n"          // both title screens with their fades; the menu faded in
        "shot menu\n"
        "key Down 3\n"
        "wait 100\n"
        "shot menu-down3\n"
        "key i\n"
        "wait 1500\n"
        "shot info\n"
        "key Space\n"
        "wait 1500\n"
        "key k\n"
        "wait 2500\n"
        "shot exit-walk\n"
        "key Space\n");
    ASSERT_EQ(run.status, 0) << run.log;
    for (const char* name : {"title", "menu", "menu-down3", "info", "exit-walk"})
        ASSERT_TRUE(FileExists(run.out + name + ".png")) << name;

    // The title: the shadowed logo (yellow over dark grey) in the middle of a black screen.
    auto title = ReadShotIndices(run, "title");
    ASSERT_EQ(title.size(), 640u * 480u);
    EXPECT_GT(CountColour(title, 228, 148, 420, 330, 14), 2000);
    EXPECT_GT(CountColour(title, 228, 148, 420, 330, 8), 200);
    EXPECT_EQ(At(title, 2, 2), 0);

    // The menu: entry 1 highlighted (light blue band), the others plain grey; after three
    // Downs entry 4 is highlighted and entry 1 plain again.
    auto menu = ReadShotIndices(run, "menu");
    auto down3 = ReadShotIndices(run, "menu-down3");
    EXPECT_EQ(At(menu, 220, 234), 9);
    EXPECT_EQ(At(menu, 220, 294), 7);
    EXPECT_EQ(At(down3, 220, 234), 7);
    EXPECT_EQ(At(down3, 220, 294), 9);
    EXPECT_EQ(At(menu, 2, 240), 5);   // the olive background

    // The information page: black but for its two texts.
    auto info = ReadShotIndices(run, "info");
    EXPECT_GT(CountColour(info, 0, 200, 639, 270, 9), 100);   // light blue title
    EXPECT_GT(CountColour(info, 0, 440, 639, 479, 14), 50);   // yellow line at the bottom
    EXPECT_EQ(CountColour(info, 0, 0, 639, 190, 0), 640 * 191);

    // The exit screen: the walking figure somewhere on the line y = 392.
    auto walk = ReadShotIndices(run, "exit-walk");
    int figure = 0;
    for (int x = 0; x < 640; ++x)
        for (int y = 392; y < 416; ++y) figure += At(walk, x, y) != 0;
    EXPECT_GT(figure, 40);
    // The exit notice follows the banner.
    auto rows = ReadScreenText(run);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_FALSE(rows[0].empty());
    EXPECT_FALSE(rows[1].empty());
}
