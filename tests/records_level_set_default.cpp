// The default level set as built: a valid protected set of at least 20 playable levels,
// each with its own tiles and its own walls, every dot within the player's reach.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/strings.h"
#include "base/texts.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "records/level_set.h"
#include "shell/program.h"
#include "tests/game_support.h"
#include "tests/test_support.h"
#include "tests/widgets_support.h"
#include "tools/level_map.h"

namespace {

std::vector<LevelRecord> LoadDefaultSet() {
    DescrambleTexts();
    ProgramDir = MakeGameDirCopy();
    LevelSetName = GetMessage(74);
    std::vector<LevelRecord> levels;
    if (!ReadLevelSetHeader()) return levels;
    StartScreen(false);
    uint8_t count = GameState.LevelCount;
    for (int n = 1; n <= count; ++n) {
        HeadlessPushKey(0x1C0D);        // would close a notice
        bool ok = LoadLevel(uint8_t(n));
        EXPECT_TRUE(ok && KeyWaiting()) << "level " << n << " does not load";
        while (KeyWaiting()) KeyRead();
        levels.push_back(CurrentLevelRecord);
    }
    return levels;
}

bool IsStartCell(const LevelRecord& level, const StartPosition& s) {
    if (s.X < 8 || s.X > 608 || s.Y < 40 || s.Y > 448 || (s.X - 8) % 24 || (s.Y - 40) % 24) return false;
    return level.Grid[(s.Y - 40) / 24 * 26 + (s.X - 8) / 24] < 4;
}

} // namespace

TEST(DefaultLevelSet, IsAProtectedSetWithAFreshTable) {
    DescrambleTexts();
    ProgramDir = MakeGameDirCopy();
    LevelSetName = GetMessage(74);
    ASSERT_TRUE(ReadLevelSetHeader());
    EXPECT_GE(GameState.LevelCount, 20);
    LevelSetHeader built = CurrentLevelSetHeader;
    EXPECT_EQ(FieldText(built.Title, TitleLength), GetMessage(48));
    InitLevelSetHeader();
    EXPECT_EQ(std::memcmp(built.Scores, CurrentLevelSetHeader.Scores, sizeof built.Scores), 0);
    EXPECT_EQ(std::memcmp(built.Reserved, CurrentLevelSetHeader.Reserved, sizeof built.Reserved), 0);
}

TEST(DefaultLevelSet, EveryLevelIsPlayable) {
    std::vector<LevelRecord> levels = LoadDefaultSet();
    ASSERT_GE(levels.size(), 20u);
    std::set<uint8_t> codesUsed;
    int randomStartLevels = 0;
    std::set<std::string> tileSets;
    for (size_t n = 0; n < levels.size(); ++n) {
        const LevelRecord& level = levels[n];
        const std::string where = "level " + std::to_string(n + 1);
        int dots = 0;
        for (uint8_t code : level.Grid) {
            ASSERT_LE(code, 6) << where;
            codesUsed.insert(code);
            dots += code == 1 || code == 2;
        }
        EXPECT_GT(dots, 0) << where;

        // Starts: all five given on open cells, or all missing (drawn at random).
        int given = 0;
        for (const StartPosition& s : level.Starts) {
            if (s.X == 0 && s.Y == 0) continue;
            ++given;
            EXPECT_TRUE(IsStartCell(level, s)) << where;
            EXPECT_TRUE(s.Direction >= 1 && s.Direction <= 4) << where;
        }
        EXPECT_TRUE(given == 0 || given == 5) << where;
        randomStartLevels += given == 0;

        std::vector<int> playerStarts;
        if (given) {
            playerStarts.push_back((level.Starts[0].Y - 40) / 24 * 26 + (level.Starts[0].X - 8) / 24);
        } else {
            for (int k = 0; k < GridCells; ++k)
                if (level.Grid[k] < 4) playerStarts.push_back(k);
        }
        for (int start : playerStarts) {
            std::vector<bool> reach = PlayerReach(level.Grid, start);
            for (int k = 0; k < GridCells; ++k) {
                if (level.Grid[k] >= 1 && level.Grid[k] <= 3) {
                    ASSERT_TRUE(reach[k]) << where << ": cell " << k << " out of reach of " << start;
                }
            }
        }

        // Tiles: dots stand out from the floor, walls and the passage look like neither. A
        // dot of a pixel or two would be lost on the board: each pair of tiles differs in at
        // least 16 pixels, a blob of 4 x 4.
        for (int a = 0; a < TileCount; ++a)
            for (int b = a + 1; b < TileCount; ++b) {
                int apart = 0;
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 24; ++x) apart += TileColour(level, a, x, y) != TileColour(level, b, x, y);
                EXPECT_GE(apart, 16) << where << " tiles " << a << ", " << b;
            }
        tileSets.insert(std::string(reinterpret_cast<const char*>(level.Tiles), sizeof level.Tiles));
    }
    EXPECT_EQ(codesUsed.size(), 7u);
    EXPECT_GE(randomStartLevels, 1);
    EXPECT_LT(randomStartLevels, int(levels.size()) / 2);
    EXPECT_EQ(tileSets.size(), levels.size()) << "two levels share their tiles";
}

// A level whose walls nearly repeat another's plays as that level again under new tiles:
// any two maps must differ in at least a tenth of their cells (wall or not).
TEST(DefaultLevelSet, NoLevelRepeatsTheWallsOfAnother) {
    std::vector<LevelRecord> levels = LoadDefaultSet();
    ASSERT_GE(levels.size(), 20u);
    auto isWall = [](uint8_t code) { return code == 4 || code == 5; };
    for (size_t a = 0; a < levels.size(); ++a)
        for (size_t b = a + 1; b < levels.size(); ++b) {
            int differ = 0;
            for (int k = 0; k < GridCells; ++k) differ += isWall(levels[a].Grid[k]) != isWall(levels[b].Grid[k]);
            EXPECT_GE(differ, GridCells / 10) << "levels " << a + 1 << " and " << b + 1 << " have nearly the same walls";
        }
}
