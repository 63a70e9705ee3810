// A window closed where something is not saved yet: the name typed for the table goes
// in with the score, as Enter would put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "tests/game_support.h"

TEST(CloseKeeps, TheNameTypedSoFarGoesIntoTheTable) {
    // An empty table puts the row first; a name kept is stored with the game's score.
    struct Case { const char* what; const char* typed; bool stored; } cases[] = {
        {"a name typed", "type Jan\n", true},
        {"a name typed and cut back", "type Janek\nkey Backspace 2\n", true},
        {"no name yet: as Enter, nothing", "", false},
    };
    for (const Case& c : cases) {
        std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(std::vector<int32_t>(10, 0)), {ShortLevel("#Poo", DirLeft)}));
        RunResult run = RunScript(dir, NewGame + "key Right\nwait 6500\n" + c.typed + "wait 500\nquit\n");
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
        EXPECT_EQ(FieldText(header.Scores[0].Name, 31), c.stored ? "Jan" : "Row 1") << c.what;
        EXPECT_EQ(header.Scores[0].Score, c.stored ? 10 : 0) << c.what;
    }
}
