// The rules of a move, the pursuers' choice, random starts, cells and the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "base/game_state.h"
#include "base/random.h"
#include "game/board.h"
#include "game/play.h"
#include "game/pursuers.h"
#include "records/level_set.h"

namespace {

// A board of floor with walls where the map says so: '#' 4, '%' 5, '=' 6, else 0.
void SetBoard(std::initializer_list<std::pair<std::pair<int, int>, uint8_t>> cells) {
    std::memset(CurrentLevelRecord.Grid, 0, sizeof CurrentLevelRecord.Grid);
    for (auto& [cr, code] : cells) CurrentLevelRecord.Grid[cr.second * 26 + cr.first] = code;
}

int16_t CornerX(int c) { return int16_t(8 + 24 * c); }
int16_t CornerY(int r) { return int16_t(40 + 24 * r); }

} // namespace

TEST(Movement, TryMoveAgainstEdgesWallsAndPassages) {
    struct Case {
        int c, r;            // the figure's cell
        int16_t wanted;
        uint8_t ahead;       // the code of the cell in that direction (when on the board)
        bool isPlayer;
        bool ok;
    } cases[] = {
        {0, 5, DirLeft, 0, true, false},     // the left edge
        {25, 5, DirRight, 0, false, false},  // the right edge
        {5, 0, DirUp, 0, true, false},       // the top edge
        {5, 17, DirDown, 0, false, false},   // the bottom edge
        {5, 5, DirRight, 4, true, false},    // wall
        {5, 5, DirRight, 5, false, false},   // other wall
        {5, 5, DirRight, 6, true, true},     // player-only passage: the player enters
        {5, 5, DirRight, 6, false, false},   // ... a pursuer does not
        {5, 5, DirUp, 1, false, true},       // a dot is open
        {5, 5, DirDown, 3, true, true},
    };
    for (const Case& k : cases) {
        int dc = k.wanted == DirLeft ? -1 : k.wanted == DirRight ? 1 : 0;
        int dr = k.wanted == DirUp ? -1 : k.wanted == DirDown ? 1 : 0;
        int ac = k.c + dc, ar = k.r + dr;
        if (ac >= 0 && ac < 26 && ar >= 0 && ar < 18) SetBoard({{{ac, ar}, k.ahead}});
        else SetBoard({});
        int16_t x = CornerX(k.c), y = CornerY(k.r), dir = DirLeft == k.wanted ? DirUp : DirLeft;
        int16_t oldDir = dir;
        bool ok = TryMove(x, y, dir, k.wanted, k.isPlayer);
        EXPECT_EQ(ok, k.ok) << "cell " << k.c << "," << k.r << " wanted " << k.wanted;
        if (ok) {
            EXPECT_EQ(x, CornerX(ac));
            EXPECT_EQ(y, CornerY(ar));
            EXPECT_EQ(dir, k.wanted);
        } else {
            EXPECT_EQ(x, CornerX(k.c));
            EXPECT_EQ(y, CornerY(k.r));
            EXPECT_EQ(dir, oldDir);
        }
    }
}

TEST(Movement, CellCornersAndCellAddressing) {
    struct Corner { int16_t x, y; bool corner; } corners[] = {
        {8, 40, true}, {608, 448, true}, {7, 40, false}, {609, 40, false}, {20, 40, false}, {8, 449, false},
    };
    for (const Corner& k : corners) EXPECT_EQ(IsCellCorner(k.x, k.y), k.corner) << k.x << "," << k.y;

    SetBoard({{{0, 0}, 1}, {{25, 17}, 2}});
    struct Cell { uint16_t x, y; uint8_t code; } cells[] = {
        {8, 40, 1}, {31, 63, 1}, {0, 0, 1}, {608, 448, 2}, {32, 40, 0},
    };
    for (const Cell& k : cells) EXPECT_EQ(CellAt(k.x, k.y), k.code) << k.x << "," << k.y;
    SetCell(31, 63, 3);
    EXPECT_EQ(CurrentLevelRecord.Grid[0], 3);
}

TEST(Movement, StandingFrames) {
    struct Case { int16_t dir; bool player; uint8_t frame; } cases[] = {
        {1, true, 4}, {2, true, 6}, {3, true, 8}, {4, true, 10},
        {1, false, 0}, {2, false, 2}, {3, false, 0}, {4, false, 2}, {7, false, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(FrameForDir(k.dir, k.player), k.frame);
}

TEST(Pursuers, NeverReverseButInADeadEnd) {
    // A corridor along row 5 with walls above and below; a dead end at column 10.
    std::memset(CurrentLevelRecord.Grid, 4, sizeof CurrentLevelRecord.Grid);
    for (int c = 1; c <= 10; ++c) CurrentLevelRecord.Grid[5 * 26 + c] = 0;
    GameStateRecord& g = GameState;
    for (int trial = 0; trial < 200; ++trial) {
        g.Figures[1].TargetX = CornerX(4);
        g.Figures[1].TargetY = CornerY(5);
        g.Figures[1].Dir = DirRight;
        ChoosePursuerDir(1);
        EXPECT_EQ(g.Figures[1].Dir, DirRight);
        EXPECT_EQ(g.Figures[1].TargetX, CornerX(5));
        EXPECT_EQ(g.Figures[1].AtTarget, 0);
    }
    g.Figures[1].TargetX = CornerX(10);
    g.Figures[1].Dir = DirRight;
    ChoosePursuerDir(1);
    EXPECT_EQ(g.Figures[1].Dir, DirLeft);
    EXPECT_EQ(g.Figures[1].TargetX, CornerX(9));

    // Enclosed on all sides: it stays.
    std::memset(CurrentLevelRecord.Grid, 4, sizeof CurrentLevelRecord.Grid);
    CurrentLevelRecord.Grid[5 * 26 + 5] = 0;
    g.Figures[1].TargetX = CornerX(5);
    g.Figures[1].Dir = DirUp;
    ChoosePursuerDir(1);
    EXPECT_EQ(g.Figures[1].TargetX, CornerX(5));
    EXPECT_EQ(g.Figures[1].TargetY, CornerY(5));
}

TEST(Pursuers, FirstChoiceInAnOpenJunctionFollowsTheSplit) {
    // For each heading, the direction after the reverse in rotation order is taken half
    // of the time, the other two a quarter each; the reverse never.
    struct Case { int16_t heading, half, quarterA, quarterB; } cases[] = {
        {DirLeft, DirUp, DirLeft, DirDown},
        {DirRight, DirRight, DirUp, DirDown},
        {DirUp, DirLeft, DirRight, DirUp},
        {DirDown, DirDown, DirLeft, DirRight},
    };
    SetBoard({});
    RandSeed = 12345;
    GameStateRecord& g = GameState;
    constexpr int Draws = 8000;
    for (const Case& k : cases) {
        std::map<int16_t, int> taken;
        for (int n = 0; n < Draws; ++n) {
            g.Figures[2].TargetX = CornerX(10);
            g.Figures[2].TargetY = CornerY(8);
            g.Figures[2].Dir = k.heading;
            ChoosePursuerDir(2);
            ++taken[g.Figures[2].Dir];
        }
        EXPECT_NEAR(taken[k.half], Draws / 2, Draws / 25) << "heading " << k.heading;
        EXPECT_NEAR(taken[k.quarterA], Draws / 4, Draws / 25) << "heading " << k.heading;
        EXPECT_NEAR(taken[k.quarterB], Draws / 4, Draws / 25) << "heading " << k.heading;
    }
}

TEST(Pursuers, RandomStartsFillOnlyInvalidEntries) {
    SetBoard({});
    // Only the left half of the board is open to random starts.
    for (int r = 0; r < 18; ++r)
        for (int c = 13; c < 26; ++c) CurrentLevelRecord.Grid[r * 26 + c] = uint8_t(4 + (c % 3));
    std::memset(CurrentLevelRecord.Starts, 0, sizeof CurrentLevelRecord.Starts);
    CurrentLevelRecord.Starts[2] = StartPosition{CornerX(3), CornerY(3), DirDown};
    RandomiseStarts();
    for (int i = 0; i < 5; ++i) {
        const StartPosition& s = CurrentLevelRecord.Starts[i];
        EXPECT_TRUE(IsCellCorner(s.X, s.Y)) << i;
        EXPECT_LT(CellAt(uint16_t(s.X), uint16_t(s.Y)), 4) << i;
        EXPECT_GE(s.Direction, 1);
        EXPECT_LE(s.Direction, 4);
        for (int k = 0; k < i; ++k)
            EXPECT_FALSE(s.X == CurrentLevelRecord.Starts[k].X && s.Y == CurrentLevelRecord.Starts[k].Y);
    }
    EXPECT_EQ(CurrentLevelRecord.Starts[2].X, CornerX(3));
    EXPECT_EQ(CurrentLevelRecord.Starts[2].Direction, DirDown);

    // Boards with fewer open cells than entries: the search ends, the open cells are used
    // first, and every figure stands on an open cell, or on the board when none is open.
    struct Few { std::vector<int> open; std::vector<int> cells; } few[] = {
        {{0, 1}, {0, 1}},
        {{30}, {30}},
        {{}, {0}},
    };
    for (const Few& k : few) {
        std::memset(CurrentLevelRecord.Grid, 4, sizeof CurrentLevelRecord.Grid);
        for (int cell : k.open) CurrentLevelRecord.Grid[cell] = uint8_t(cell % 4);
        std::memset(CurrentLevelRecord.Starts, 0, sizeof CurrentLevelRecord.Starts);
        RandomiseStarts();
        std::set<int> distinct;
        for (int i = 0; i < 5; ++i) {
            const StartPosition& s = CurrentLevelRecord.Starts[i];
            ASSERT_TRUE(IsCellCorner(s.X, s.Y)) << i;
            int cell = (s.Y - 40) / 24 * 26 + (s.X - 8) / 24;
            EXPECT_NE(std::find(k.cells.begin(), k.cells.end(), cell), k.cells.end()) << "entry " << i << " cell " << cell;
            distinct.insert(cell);
        }
        EXPECT_EQ(distinct.size(), k.cells.size());
    }
}

TEST(Pursuers, ClearOfFiguresComparesRowsAndColumns) {
    GameStateRecord& g = GameState;
    g.Figures[PlayerFigure].X = CornerX(2);
    g.Figures[PlayerFigure].Y = CornerY(2);
    for (int i = 1; i <= 4; ++i) {
        g.Figures[i].X = CornerX(20 + i);
        g.Figures[i].Y = CornerY(10 + i);
    }
    EXPECT_FALSE(SharesNoLineWithFigures(CornerX(15), CornerY(2)));   // the player's row, far away
    EXPECT_FALSE(SharesNoLineWithFigures(CornerX(22), CornerY(0)));   // a pursuer's column
    EXPECT_TRUE(SharesNoLineWithFigures(CornerX(15), CornerY(5)));
}

TEST(PlayRules, ScoreLivesStepAndCatch) {
    EXPECT_EQ(AddToScore(999998, 5), 1);
    EXPECT_EQ(AddToScore(999994, 5), 999999);
    EXPECT_EQ(AddToScore(10, 10), 20);
    struct Lives { uint8_t difficulty, lives; } lives[] = {{1, 3}, {2, 5}, {3, 10}, {0, 5}, {9, 5}};
    for (auto& k : lives) EXPECT_EQ(LivesForDifficulty(k.difficulty), k.lives);
    const uint8_t steps[] = {1, 2, 3, 4, 6, 8, 12, 2, 2};
    for (uint8_t speed = 0; speed < 9; ++speed) EXPECT_EQ(StepForSpeed(speed), steps[speed]);
    // A pursuer 23 pixels right of the player catches it; 23 pixels left does not.
    EXPECT_TRUE(IsCaught(100, 100, 123, 100));
    EXPECT_FALSE(IsCaught(100, 100, 77, 100));
    EXPECT_TRUE(IsCaught(100, 100, 78, 100));
    EXPECT_TRUE(IsCaught(100, 100, 100, 123));
    EXPECT_FALSE(IsCaught(100, 100, 100, 77));
}
