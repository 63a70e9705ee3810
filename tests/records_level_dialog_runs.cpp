// The level file dialog behind the menu's fifth entry, through the runner on the default
// set: the number typed into its field and kept within the set, and the preview switched
// off and on again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/game_support.h"
#include "tests/level_dialog_support.h"

TEST(LevelDialogRuns, TypedNumbersAndThePreviewSwitch) {
    std::string dir = MakeGameDirCopy();
    const std::string set = ReadFileBytes(dir + "BLUDISTE.BLD");
    const int count = int(set.size() / LevelRecordSize) - 1;
    ASSERT_GE(count, 2);
    LevelRecord last;
    std::memcpy(&last, set.data() + size_t(count) * LevelRecordSize, sizeof last);

    RunResult run = RunLimited(dir, MakeScratchDir(),
                               std::string(ToMainMenu) + "key r\nwait 2500\n"
                               "key u\nwait 200\nkey Ctrl+Delete\ntype 0\nkey Enter\nwait 600\nshot zero\n"
                               "key u\nwait 200\nkey Ctrl+Delete\ntype 999\nkey Enter\nwait 600\nshot above\n"
                               "key n\nwait 500\nshot off\nkey n\nwait 600\nshot on\nkey Escape\nwait 2000\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot zero = ReadShotIndices(run, "zero"), above = ReadShotIndices(run, "above");
    EXPECT_EQ(DialogNumber(zero), 1);
    EXPECT_EQ(DialogNumber(above), count) << "the highest level of the set";
    EXPECT_TRUE(PreviewShows(above, last));
    EXPECT_TRUE(PreviewShowsSwitchedOff(ReadShotIndices(run, "off")));
    EXPECT_TRUE(PreviewShows(ReadShotIndices(run, "on"), last));
}
