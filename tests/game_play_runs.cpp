// Whole games through the automation runner on small level sets: a life lost, an
// interrupted game continued, the last level finished into the high-score table (also by
// two stations at once), and hostile level sets that must neither crash nor hang.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/game_state.h"
#include "base/strings.h"
#include "tests/game_support.h"

namespace {

const std::string YellowName = "\x92lu\x9F\xA0k";   // "Žluťák" in the font's code page

} // namespace

TEST(GamePlay, ALostLifeChangesScoreDotsAndLives) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "shot before\nkey Right\nwait 8000\nshot after\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot before = ReadShotIndices(run, "before"), after = ReadShotIndices(run, "after");

    EXPECT_EQ(FieldNumber(before, LevelFieldX, StatusFieldY, 3), 1);
    EXPECT_EQ(FieldNumber(before, DotsFieldX, StatusFieldY, 3), CorridorDots);
    EXPECT_EQ(FieldNumber(before, ScoreFieldX, StatusFieldY, 6), 0);
    EXPECT_EQ(FieldNumber(before, BestFieldX, StatusFieldY, 6), 30);
    EXPECT_EQ(LifeIcons(before), 5);

    // The player ate dots up to where pursuer 1 caught it, a point each; one life is gone
    // and the next one waits behind its ready banners.
    long score = FieldNumber(after, ScoreFieldX, StatusFieldY, 6);
    EXPECT_GT(score, 3);
    EXPECT_LT(score, 20);
    EXPECT_EQ(FieldNumber(after, DotsFieldX, StatusFieldY, 3), CorridorDots - score);
    EXPECT_EQ(FieldNumber(after, LevelFieldX, StatusFieldY, 3), 1);
    EXPECT_EQ(LifeIcons(after), 4);
    EXPECT_TRUE(ReadyBannerShown(after));
    // Back on their start cells: the player in column 1, pursuer 1 in column 24; the cells
    // the player ate are floor.
    LevelRecord level = CorridorLevel();
    EXPECT_EQ(FigureCells(after, level), (std::vector<int>{1, 24}));
    for (int c = 2; c < 2 + score; ++c) EXPECT_TRUE(CellShowsTile(after, level, c, 1, 0)) << c;
    for (int c = 2 + int(score); c <= 23; ++c) EXPECT_TRUE(CellShowsTile(after, level, c, 1, 1)) << c;
}

TEST(GamePlay, ContinuedGameStartsWhereTheFiguresWalkedTo) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "key Right\nwait 700\nshot walking\nkey Escape\nwait 2500\n"
                                         "shot menu\nkey p\nwait 2500\nshot resumed\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot walking = ReadShotIndices(run, "walking"), resumed = ReadShotIndices(run, "resumed");
    LevelRecord level = CorridorLevel();

    // While walking, each figure covers one or two cells; resumed, each stands on the cell
    // it was walking to (or one further, when it reached that cell as Escape was read).
    std::vector<int> was = FigureCells(walking, level), now = FigureCells(resumed, level);
    ASSERT_GE(was.size(), 2u);
    ASSERT_EQ(now.size(), 2u);
    int playerWas = was[0] + (was.size() > 2 && was[1] == was[0] + 1 ? 1 : 0);
    int pursuerWas = was.back() - (was.size() > 2 && was[was.size() - 2] == was.back() - 1 ? 1 : 0);
    EXPECT_GT(now[0], 1) << "the player must not go back to its start";
    EXPECT_TRUE(now[0] == playerWas || now[0] == playerWas + 1) << now[0] << " after " << playerWas;
    EXPECT_LT(now[1], 24) << "pursuer 1 must not go back to its start";
    EXPECT_TRUE(now[1] == pursuerWas || now[1] == pursuerWas - 1) << now[1] << " after " << pursuerWas;

    EXPECT_TRUE(ReadyBannerShown(resumed));
    // The eaten dots are still gone, the others still there, and the fields agree.
    long score = FieldNumber(resumed, ScoreFieldX, StatusFieldY, 6);
    EXPECT_GT(score, 0);
    EXPECT_EQ(score, FieldNumber(walking, ScoreFieldX, StatusFieldY, 6));
    EXPECT_EQ(FieldNumber(resumed, DotsFieldX, StatusFieldY, 3), CorridorDots - score);
    for (int c = 2; c < now[0]; ++c) EXPECT_TRUE(CellShowsTile(resumed, level, c, 1, 0)) << c;
    for (int c = now[0] + 1; c < now[1]; ++c) EXPECT_TRUE(CellShowsTile(resumed, level, c, 1, 1)) << c;
    EXPECT_EQ(LifeIcons(resumed), 5);
}

TEST(GamePlay, EscapeDuringTheDeathRestartsTheLifeFromTheStartCells) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "key Right\nwait 3200\nshot dying\nkey Escape\nwait 2500\n"
                                         "key p\nwait 2500\nshot resumed\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot dying = ReadShotIndices(run, "dying"), resumed = ReadShotIndices(run, "resumed");
    LevelRecord level = CorridorLevel();

    // Caught in the middle of the corridor; the box still shows the life being lost.
    long score = FieldNumber(dying, ScoreFieldX, StatusFieldY, 6);
    EXPECT_GT(score, 3);
    EXPECT_EQ(LifeIcons(dying), 5);
    std::vector<int> there = FigureCells(dying, level);
    ASSERT_FALSE(there.empty());
    EXPECT_GT(there.front(), 3);

    // Continued: the life starts again from the start cells, one life fewer, the score kept.
    EXPECT_TRUE(ReadyBannerShown(resumed));
    EXPECT_EQ(FigureCells(resumed, level), (std::vector<int>{1, 24}));
    EXPECT_EQ(LifeIcons(resumed), 4);
    EXPECT_EQ(FieldNumber(resumed, ScoreFieldX, StatusFieldY, 6), score);
    EXPECT_EQ(FieldNumber(resumed, DotsFieldX, StatusFieldY, 3), CorridorDots - score);
}

TEST(GamePlay, TheTurnIsTakenAtTheFirstOpenCell) {
    // The player walks right on its own from the start; Down, pressed where the way down
    // is closed, is kept until the opening in column 12, where the player turns.
    LevelRecord level = MapLevel({Walls,
                                  "#P...................#####",
                                  "############.#############",
                                  "############.#############",
                                  Walls,
                                  "#1##2##3##4###############",
                                  Walls,
                                  "####.#####################"},
                                 {DirRight, DirLeft, DirLeft, DirLeft, DirLeft});
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    RunResult run = RunLimited(dir, MakeScratchDir(), NewGame + "key Down\nwait 4000\nshot turned\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot turned = ReadShotIndices(run, "turned");

    EXPECT_FALSE(CellShowsTile(turned, level, 12, 3, 0) || CellShowsTile(turned, level, 12, 3, 1))
        << "the player stands at the end of the way down";
    for (int c = 2; c <= 12; ++c) EXPECT_TRUE(CellShowsTile(turned, level, c, 1, 0)) << c;
    EXPECT_TRUE(CellShowsTile(turned, level, 12, 2, 0));
    for (int c = 13; c <= 20; ++c) EXPECT_TRUE(CellShowsTile(turned, level, c, 1, 1)) << c;
    EXPECT_EQ(FieldNumber(turned, ScoreFieldX, StatusFieldY, 6), 13);
}

TEST(GamePlay, ALevelWithoutDotsIsCompleteAtOnce) {
    LevelRecord empty = CorridorLevel();
    for (uint8_t& code : empty.Grid)
        if (code == 1) code = 0;
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {empty, CorridorLevel()}));
    RunResult run = RunLimited(dir, MakeScratchDir(), NewGame + "wait 3000\nshot next\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot next = ReadShotIndices(run, "next");
    EXPECT_EQ(FieldNumber(next, LevelFieldX, StatusFieldY, 3), 2);
    EXPECT_EQ(FieldNumber(next, DotsFieldX, StatusFieldY, 3), CorridorDots);
    EXPECT_EQ(FieldNumber(next, ScoreFieldX, StatusFieldY, 6), 0);
    EXPECT_EQ(LifeIcons(next), 5);
    LevelRecord second = CorridorLevel();
    EXPECT_TRUE(CellShowsTile(next, second, 2, 1, 1));
}

TEST(GamePlay, LastLevelDoneEntersTheNameIntoTheTable) {
    // Two big dots right of the player: 10 points, equal to rows 5 and 6, so the new row
    // lands behind them as row 7 and the old row 10 drops out.
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)}));
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "key Right\nwait 2100\nshot gameover\nwait 4000\n"
                                         "type Žluťák\nwait 300\nshot dialog\nkey Enter\nwait 2500\n"
                                         "shot table\nkey Space\nwait 1500\n");
    ASSERT_EQ(run.status, 3) << run.log;

    Shot gameOver = ReadShotIndices(run, "gameover");
    EXPECT_EQ(ShotPixel(gameOver, 200, 224), 2) << "the game-over banner is 240 wide";
    EXPECT_EQ(ShotPixel(gameOver, 214, 250), 10);
    EXPECT_EQ(FieldNumber(gameOver, ScoreFieldX, StatusFieldY, 6), 10);
    EXPECT_EQ(FieldNumber(gameOver, DotsFieldX, StatusFieldY, 3), 0);

    EXPECT_TRUE(PlainTextAt(ReadShotIndices(run, "dialog"), 246, 258, YellowName, 1));

    LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
    struct Row { std::string name; int32_t score; } rows[] = {
        {"Row 1", 30}, {"Row 2", 25}, {"Row 3", 20}, {"Row 4", 15}, {"Row 5", 10},
        {"Row 6", 10}, {YellowName, 10}, {"Row 7", 5}, {"Row 8", 4}, {"Row 9", 3},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(FieldText(header.Scores[i].Name, 31), rows[i].name) << "row " << i + 1;
        EXPECT_EQ(header.Scores[i].Score, rows[i].score) << "row " << i + 1;
    }
    EXPECT_EQ(header.Scores[6].LevelReached, 1);
    EXPECT_EQ(header.Scores[6].Difficulty, 2);
    // The bytes after the name are zero, as in every row the program builds.
    for (int b = 1 + int(YellowName.size()); b < 32; ++b) EXPECT_EQ(header.Scores[6].Name[b], 0) << b;

    Shot table = ReadShotIndices(run, "table");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(TableRowShows(table, i, rows[i].name)) << "table row " << i + 1;
}

TEST(GamePlay, TwoStationsEnterTheirScoresAtOnce) {
    // The ten-point cell left of the player, a big dot right of it: one station takes only
    // the dot (5 points), the other the cell first (15).
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#$Po", DirUp)}));
    const std::string ending = "wait 6000\ntype %s\nkey Enter\nwait 3000\nkey Space\nwait 1500\n";
    auto script = [&](const std::string& moves, const std::string& name) {
        std::string end = ending;
        end.replace(end.find("%s"), 2, name);
        return NewGame + moves + end;
    };
    std::string workA = MakeScratchDir(), workB = MakeScratchDir();
    RunResult a, b;
    std::thread first([&] { a = RunLimited(dir, workA, script("key Right\nwait 1000\n", "Adam")); });
    std::thread second([&] { b = RunLimited(dir, workB, script("key Left\nwait 500\nkey Right\nwait 500\n", "Božena")); });
    first.join();
    second.join();
    ASSERT_EQ(a.status, 3) << a.log;
    ASSERT_EQ(b.status, 3) << b.log;

    LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
    struct Row { std::string name; int32_t score; } rows[] = {
        {"Row 1", 30}, {"Row 2", 25}, {"Row 3", 20}, {"Row 4", 15}, {"Bo\x91" "ena", 15},
        {"Row 5", 10}, {"Row 6", 10}, {"Row 7", 5}, {"Adam", 5}, {"Row 8", 4},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(FieldText(header.Scores[i].Name, 31), rows[i].name) << "row " << i + 1;
        EXPECT_EQ(header.Scores[i].Score, rows[i].score) << "row " << i + 1;
    }
}

// A level holding bytes no tile or direction has plays as it did when a load rewrote them:
// the same screens all along, shot by shot.
TEST(GamePlay, ALevelWithForeignBytesPlaysAsTheRewrittenOneDid) {
    LevelSetHeader header = HeaderWithScores(LowScores);
    const std::string script =
        NewGame + "shot ready\nkey Right\nwait 1500\nshot walked\nwait 3000\nshot later\n";
    RunResult raw =
        RunLimited(GameDirWith(LevelSetBytes(header, {LevelWithForeignBytes()})), MakeScratchDir(), script);
    RunResult old =
        RunLimited(GameDirWith(LevelSetBytes(header, {ForeignBytesAsPlayed(LevelWithForeignBytes())})),
                   MakeScratchDir(), script);
    ASSERT_EQ(raw.status, 3) << raw.log;
    ASSERT_EQ(old.status, 3) << old.log;
    for (const char* shot : {"ready", "walked", "later"})
        EXPECT_TRUE(ReadShotIndices(raw, shot) == ReadShotIndices(old, shot)) << shot;
    EXPECT_GT(FieldNumber(ReadShotIndices(raw, "later"), ScoreFieldX, StatusFieldY, 6), 0)
        << "the player walked and ate";
}

TEST(GamePlay, HostileLevelSetsGiveTheNoticeOrSafePlay) {
    DescrambleTexts();
    LevelSetHeader header = HeaderWithScores(LowScores);
    LevelRecord corridor = CorridorLevel();

    LevelRecord badCells = corridor;
    for (int i = 0; i < GridCells; ++i) badCells.Grid[i] = uint8_t(7 + i % 249);
    badCells.Grid[27] = 0;   // the player's start

    LevelRecord offBoard = corridor;
    const StartPosition starts[5] = {{-8, 40, 2}, {608, 472, 4}, {30000, -30000, 9}, {20, 41, -1}, {632, 40, 3}};
    for (int i = 0; i < 5; ++i) offBoard.Starts[i] = starts[i];

    // No cell a figure may stand on, and no start positions: nowhere to put the figures.
    LevelRecord allWalls = corridor;
    std::memset(allWalls.Grid, 4, sizeof allWalls.Grid);
    std::memset(allWalls.Starts, 0, sizeof allWalls.Starts);

    LevelSetHeader longStrings = header;
    longStrings.Title[0] = 255;
    for (HighScoreEntry& row : longStrings.Scores) {
        row.Name[0] = 255;
        std::memset(row.Name + 1, 'N', sizeof row.Name - 1);
        row.User[0] = 200;
        std::memset(row.User + 1, 'U', sizeof row.User - 1);
        row.Difficulty = 250;
        row.LevelReached = 255;
    }
    longStrings.Scores[0].Score = INT32_MAX;
    longStrings.Scores[9].Score = INT32_MIN;

    std::string whole = LevelSetBytes(header, {corridor});
    struct Case {
        const char* what;
        std::string bytes;
        bool notice;   // loading level 1 at the menu fails with the notice
    } cases[] = {
        {"cell codes 7 to 255", LevelSetBytes(header, {badCells}), false},
        {"start positions off the board", LevelSetBytes(header, {offBoard}), false},
        {"a board of walls without start positions", LevelSetBytes(header, {allWalls}), false},
        {"strings longer than their fields", LevelSetBytes(longStrings, {corridor}), false},
        {"a file cut inside its level", whole.substr(0, LevelRecordSize + 1000), true},
        {"a file of 1000 bytes", whole.substr(0, 1000), true},
        {"a level record without its marker", LevelSetBytes(header, {LevelRecord{}}), true},
    };
    // The notice: a message box as wide as dialog text 4, with a red title band.
    const int width = 9 * DialogTextLength(4) + 36, left = (640 - width) / 2;
    for (const Case& k : cases) {
        std::string dir = GameDirWith(k.bytes);
        std::string script = std::string(ToMainMenu) + "shot menu\n";
        if (k.notice) script += "key Enter\nwait 800\n";
        script += "key s\nwait 6000\nkey Right\nwait 1500\nkey Down\nwait 1500\nkey Left\nwait 1500\nshot play\nkey Up\n"
                  "wait 1500\nkey Escape\nwait 2500\nkey t\nwait 2500\nshot table\nkey Space\nwait 2000\n"
                  "key p\nwait 6000\nkey Escape\nwait 2500\n";
        RunResult run = RunLimited(dir, MakeScratchDir(), script, 60);
        EXPECT_TRUE(run.status == 0 || run.status == 3) << k.what << ": status " << run.status << "\n" << run.log;
        EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << k.what << "\n" << run.log;
        EXPECT_EQ(run.log.find("Sanitizer"), std::string::npos) << k.what << "\n" << run.log;
        Shot menu = ReadShotIndices(run, "menu");
        bool noticeShown = ShotPixel(menu, left + 4, 224) == 12 && ShotPixel(menu, left + 3, 224) == 8 &&
                           ShotPixel(menu, left + width - 4, 224) == 12 && ShotPixel(menu, left + width - 3, 224) == 8;
        EXPECT_EQ(noticeShown, k.notice) << k.what;
    }
}
