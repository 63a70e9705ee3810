// Single-level play behind the menu's fifth entry, through the runner: the level chosen in
// the dialog, no life lost to a catch, a completed level started again from score 0, the
// choice remembered, and an interrupted game that the dialog leaves as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_support.h"
#include "tests/level_dialog_support.h"

namespace {

// Level 1: pursuer 1 comes down the player's corridor (the player faces the wall and stays
// put); level 2: two big dots right of the player, who waits for a key; a level of five
// big dots for a normal game.
LevelRecord CaughtLevel() {
    return MapLevel({Walls, "#P.....................1##", Walls, "##2###3###4###############"},
                    {DirLeft, DirLeft, DirLeft, DirLeft, DirLeft});
}
LevelRecord TwoDotLevel() { return ShortLevel("#Poo", DirLeft); }
LevelRecord FiveDotLevel() { return ShortLevel("#Pooooo", DirLeft); }

std::string TwoLevelDir() { return GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CaughtLevel(), TwoDotLevel()})); }

// The menu's entry 5 and its dialog, open and shown.
const std::string ToDialog = std::string(ToMainMenu) + "key r\nwait 2500\n";

} // namespace

TEST(SingleLevel, ACatchCostsNoLifeAndACompletedLevelStartsAgainAtScore0) {
    std::string dir = TwoLevelDir();
    const std::string setBefore = ReadFileBytes(dir + "BLUDISTE.BLD");
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               ToDialog + "shot dialog\n"
                                          // level 1: caught again and again
                                          "key Enter\nwait 5000\nshot ready\nwait 12000\nshot caught\n"
                                          "key Escape\nwait 2500\n"
                                          // level 2, chosen by its number
                                          "key r\nwait 2500\nshot again\nkey Up\nwait 500\nkey Enter\n"
                                          "wait 5000\nkey Right\nwait 600\nshot eaten\nwait 6000\nshot restarted\n"
                                          "wait 2000\nkey Escape\nwait 2500\nkey r\nwait 2500\nshot remembered\n");
    ASSERT_EQ(run.status, 3) << run.log;

    EXPECT_EQ(DialogNumber(ReadShotIndices(run, "dialog")), 1);
    Shot ready = ReadShotIndices(run, "ready"), caught = ReadShotIndices(run, "caught");
    EXPECT_EQ(FieldNumber(ready, LevelFieldX, StatusFieldY, 3), 1);
    EXPECT_EQ(LifeIcons(ready), 5);
    EXPECT_EQ(LifeIcons(caught), 5) << "a catch costs no life";
    EXPECT_EQ(FieldNumber(caught, LevelFieldX, StatusFieldY, 3), 1);

    EXPECT_EQ(DialogNumber(ReadShotIndices(run, "again")), 1);
    Shot eaten = ReadShotIndices(run, "eaten"), restarted = ReadShotIndices(run, "restarted");
    EXPECT_EQ(FieldNumber(eaten, LevelFieldX, StatusFieldY, 3), 2);
    // The level is started again: the score back at 0, both dots on the board again.
    EXPECT_EQ(FieldNumber(restarted, ScoreFieldX, StatusFieldY, 6), 0);
    EXPECT_EQ(FieldNumber(restarted, DotsFieldX, StatusFieldY, 3), 2);
    EXPECT_EQ(FieldNumber(restarted, LevelFieldX, StatusFieldY, 3), 2);
    LevelRecord two = TwoDotLevel();
    EXPECT_TRUE(CellShowsTile(restarted, two, 2, 1, 2));
    EXPECT_TRUE(CellShowsTile(restarted, two, 3, 1, 2));

    EXPECT_EQ(DialogNumber(ReadShotIndices(run, "remembered")), 2) << "the level last chosen";
    EXPECT_EQ(ReadFileBytes(dir + "BLUDISTE.BLD"), setBefore) << "no score is entered";
}

TEST(SingleLevel, AnInterruptedGameIsKeptWhenNoLevelIsPlayed) {
    struct Case { const char* what; const char* keys; } cases[] = {
        {"the dialog cancelled after browsing", "key Enter\nwait 1500\nkey Up\nwait 600\nshot browsing\nkey Escape\n"},
        {"the question answered no", "key Escape\n"},
    };
    for (const Case& c : cases) {
        std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {FiveDotLevel(), CaughtLevel()}));
        // A normal game: a big dot or two eaten, then Escape.
        RunResult run = RunLimited(dir, MakeScratchDir(),
                                   NewGame + "key Right\nwait 400\nkey Escape\nwait 2500\n"
                                             "key r\nwait 2500\nshot question\n" + c.keys +
                                             "wait 2500\nkey p\nwait 2500\nshot resumed\n");
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "question"), DlgNewGameQuestion)) << c.what;
        if (FileExists(run.out + "browsing.png")) {
            EXPECT_TRUE(PreviewShows(ReadShotIndices(run, "browsing"), CaughtLevel())) << c.what;
        }
        Shot resumed = ReadShotIndices(run, "resumed");
        EXPECT_EQ(FieldNumber(resumed, LevelFieldX, StatusFieldY, 3), 1) << c.what;
        // The dots eaten before Escape are still gone, the others are there, the score kept.
        long score = FieldNumber(resumed, ScoreFieldX, StatusFieldY, 6);
        EXPECT_GT(score, 0) << c.what;
        EXPECT_LT(score, 25) << c.what;
        EXPECT_EQ(FieldNumber(resumed, DotsFieldX, StatusFieldY, 3), 5 - score / 5) << c.what;
        EXPECT_TRUE(CellShowsTile(resumed, FiveDotLevel(), 6, 1, 2)) << c.what;
    }
}
