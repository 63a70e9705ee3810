// A window closed where something is not saved yet: the name typed for the table goes
// in with the score, as Enter would put it; the maze editor's level, however the run
// ends, is there again at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "tests/editors_support.h"

TEST(CloseKeeps, TheNameTypedSoFarGoesIntoTheTable) {
    // An empty table puts the row first; a name kept is stored with the game's score.
    struct Case {
        const char* what;
        const char* typed;
        bool stored;
    } cases[] = {
        {"a name typed", "type Jan\n", true},
        {"a name typed and cut back", "type Janek\nkey Backspace 2\n", true},
        {"no name yet: as Enter, nothing", "", false},
    };
    for (const Case& c : cases) {
        std::string dir = GameDirWith(
            LevelSetBytes(HeaderWithScores(std::vector<int32_t>(10, 0)), {ShortLevel("#Poo", DirLeft)}));
        RunResult run = RunScript(dir, NewGame + "key Right\nwait 6500\n" + c.typed + "wait 500\nquit\n");
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
        EXPECT_EQ(FieldText(header.Scores[0].Name, 31), c.stored ? "Jan" : "Row 1") << c.what;
        EXPECT_EQ(header.Scores[0].Score, c.stored ? 10 : 0) << c.what;
    }
}

TEST(CloseKeeps, TheEditedLevelIsThereAtTheNextStart) {
    // Tile 1 painted yellow, every floor cell made a dot; then the run ends one way or
    // another, and the next start's editor shows the level.
    struct Case {
        const char* what;
        const char* end;
    } cases[] = {
        {"the window closed in the editor", "quit\n"},
        {"Konec, then the window closed in the menu", "key k\nwait 2500\nquit\n"},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        RunResult run = RunScript(dir, ToEditor + PaintTile(1, TileColours[1]) + "key v\nwait 300\n" + c.end);
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        ASSERT_EQ(ReadFileBytes(dir + "EDITOR.ROZ").size(), 2516u + 1 + 288) << c.what;
        RunResult next = RunScript(dir, ToEditor + "shot kept\n");
        ASSERT_EQ(next.status, 3) << c.what << next.log;
        Shot kept = ReadShotIndices(next, "kept");
        int dots = 0;
        for (int cell = 0; cell < 468; ++cell) dots += CellCode(kept, cell % 26, cell / 26) == 1;
        EXPECT_EQ(dots, 468) << c.what;
    }
}
