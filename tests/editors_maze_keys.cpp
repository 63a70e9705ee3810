// The maze editor's toolbar by mouse and by key, and the two notices: no mouse (the keys
// still work) and a network drive without supervisor rights (no editing at all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editors_support.h"

namespace {

// Whether the notice with dialog text n is open: its light left edge and red title band.
bool NoticeShown(const Shot& shot, uint16_t n) {
    DescrambleTexts();
    int left = (640 - (9 * DialogTextLength(n) + 36)) / 2;
    return ShotPixel(shot, left, 250) == 15 && ShotPixel(shot, left + 6, 220) == 12 &&
           ShotPixel(shot, left - 1, 250) != 15;
}

bool GridShown(const Shot& shot) { return ShotPixel(shot, 31, 100) == 8; }
// The main menu's highlighted band of entry 9.
bool MenuShowsEditorEntry(const Shot& shot) { return ShotPixel(shot, 218, 214 + 20 * 9 + 8) == 9; }

const std::string Net = "--net-user novak --net-id 001A2B3C --remote";

} // namespace

TEST(MazeEditorKeys, TheToolbarsButtonsMeetWhereTheyAreDrawn) {
    // Fill, then a click at the right edge of Clear and one at the left edge of Grid.
    std::string script = ToEditor + PaintTile(1, TileColours[1]) +
                         "key v\nwait 400\nclick 519 20\nwait 400\n"
                         "shot cleared\nclick 520 20\nidle\nshot off\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "cleared")), std::vector<int>(468, 0));
    EXPECT_TRUE(GridShown(ReadShotIndices(run, "cleared")));
    EXPECT_FALSE(GridShown(ReadShotIndices(run, "off")));
}

// The Grid button waits 150 ms after it switches: a hand cannot click again within that,
// so two quick clicks (as a touchpad sends them) are the one press a hand would make.
TEST(MazeEditorKeys, TwoQuickClicksOnTheGridButtonSwitchItOnce) {
    const std::string onGrid = ToEditor + "mouse 530 20\nwait 100\n";
    RunResult once = RunEditor(onGrid + "down left\nwait 20\nup left\nwait 500\nshot grid\n");
    RunResult twice = RunEditor(onGrid + "down left\nwait 20\nup left\nwait 40\ndown left\nwait 20\nup left\n"
                                         "wait 420\nshot grid\n");
    RunResult instant = RunEditor(onGrid + "down left\nup left\nwait 520\nshot grid\n");
    ASSERT_EQ(once.status, 3) << once.log;
    ASSERT_EQ(twice.status, 3) << twice.log;
    ASSERT_EQ(instant.status, 3) << instant.log;
    Shot single = ReadShotIndices(once, "grid"), quick = ReadShotIndices(twice, "grid");
    EXPECT_FALSE(GridShown(single));
    EXPECT_TRUE(quick == single) << "the whole screen as after one click";
    EXPECT_TRUE(ReadShotIndices(instant, "grid") == single) << "a 0 ms click switches it too";
}

TEST(MazeEditorKeys, ExitByKeyOrButton) {
    for (const char* leave : {"key k\n", "key K\n", "key Escape\n", "click 600 20\n"}) {
        RunResult run = RunEditor(ToEditor + leave + "idle\nshot menu\n");
        ASSERT_EQ(run.status, 3) << run.log;
        EXPECT_TRUE(MenuShowsEditorEntry(ReadShotIndices(run, "menu"))) << leave;
    }
}

TEST(MazeEditorKeys, WithoutAMouseTheNoticeComesAndTheKeysStillWork) {
    RunResult run = RunEditor(ToEditor + "shot notice\nkey Enter\nwait 400\nkey m\nidle\nshot keys\n"
                                         "key k\nidle\nshot menu\n",
                              "--no-mouse");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_TRUE(NoticeShown(ReadShotIndices(run, "notice"), DlgNoMouseInEditor));
    Shot keys = ReadShotIndices(run, "keys");
    EXPECT_FALSE(NoticeShown(keys, DlgNoMouseInEditor));
    EXPECT_FALSE(GridShown(keys));
    EXPECT_TRUE(MenuShowsEditorEntry(ReadShotIndices(run, "menu")));
}

TEST(MazeEditorKeys, OnANetworkDriveOnlyASupervisorEdits) {
    RunResult user = RunEditor(ToEditor + "shot notice\nkey Enter\nidle\nshot menu\n", Net);
    ASSERT_EQ(user.status, 3) << user.log;
    EXPECT_TRUE(NoticeShown(ReadShotIndices(user, "notice"), DlgSupervisorOnly));
    EXPECT_TRUE(MenuShowsEditorEntry(ReadShotIndices(user, "menu")));

    RunResult supervisor = RunEditor(ToEditor + "shot editor\n", Net + " --supervisor");
    ASSERT_EQ(supervisor.status, 3) << supervisor.log;
    Shot editor = ReadShotIndices(supervisor, "editor");
    EXPECT_FALSE(NoticeShown(editor, DlgSupervisorOnly));
    EXPECT_TRUE(GridShown(editor));
}
