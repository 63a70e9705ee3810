// The play loop run in this process on the headless backend, where the game state can be
// read afterwards: single-level play, the bonus items of a long game, and a full set of
// 255 levels played to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/settings.h"
#include "base/strings.h"
#include "display/pictures.h"
#include "game/play.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"
#include "shell/program.h"
#include "tests/game_support.h"
#include "tests/widgets_support.h"
#include "widgets/message_box.h"

namespace {

// A program directory holding the level set, the texts plain, the pictures loaded, the
// graphics screen up, the default settings and no game in progress, as the main menu
// leaves them.
void PrepareGame(const std::string& setBytes) {
    DescrambleTexts();
    ProgramDir = GameDirWith(setBytes);
    LevelSetName = GetMessage(74);
    ASSERT_TRUE(LoadPictureLibrary());
    StartScreen();
    Settings = {1, 0, 50, 2, 1, 0};
    std::memset(&GameState, 0, sizeof GameState);
    GameState.CurrentLevel = 1;
    ResetRunState();
    // The menu has read the set (and its number of levels) before any game starts.
    ASSERT_TRUE(ReadLevelSetHeader());
}

// Escape from the given moment, again every 700 ms: a key that comes while a ready banner
// is shown only ends the banner.
void EscapeFrom(InputTimeline& timeline, uint64_t ms) {
    for (int k = 0; k < 30; ++k) timeline.At(ms + 700 * k, [] { HeadlessPushKey(0x011B); });
}

// Arrow keys, one every second from the given moment, in a fixed round; Escape at the end.
void SteerUntil(InputTimeline& timeline, uint64_t fromMs, uint64_t escapeMs) {
    static const uint16_t arrows[] = {0x4D00, 0x5000, 0x4B00, 0x4800, 0x4D00, 0x4D00, 0x5000, 0x4B00};
    int k = 0;
    for (uint64_t ms = fromMs; ms < escapeMs; ms += 1000, ++k) {
        uint16_t word = arrows[k % 8];
        timeline.At(ms, [word] { HeadlessPushKey(word); });
    }
    EscapeFrom(timeline, escapeMs);
}

// The benchmark's board: corridors on odd rows and columns, the player's part on the left
// with dots, the pursuers' part on the right, walls between; a dot shut in the top left
// corner, so that the level is never completed.
LevelRecord SeparateParts() {
    std::vector<std::string> rows(18, std::string(26, '#'));
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 23; ++c)
            if ((r % 2 == 1 || c % 2 == 1) && (c <= 11 || c >= 15)) rows[r][c] = c <= 11 ? '.' : ' ';
    rows[0][0] = '.';
    rows[1][1] = 'P';
    rows[1][15] = '1';
    rows[1][23] = '2';
    rows[15][15] = '3';
    rows[15][23] = '4';
    return MapLevel(rows, {DirUp, DirRight, DirUp, DirDown, DirLeft});
}

} // namespace

TEST(SingleLevelPlay, NoLivesLostAndCompletingStartsTheLevelAgain) {
    struct Case {
        const char* what;
        LevelRecord level;
        bool right;            // Right pressed once the ready banners are over
        uint64_t escapeMs;
        int32_t score;
    } cases[] = {
        // Pursuer 1 comes down the corridor and catches the standing player, again and again.
        {"caught", MapLevel({Walls, "#P.....................1##", Walls, "##2###3###4###############"},
                            {DirLeft, DirLeft, DirLeft, DirLeft, DirLeft}),
         false, 40000, 0},
        // Both dots eaten: the score goes back to 0 and the level starts again, dots and all.
        {"completed", ShortLevel("#Poo", DirLeft), true, 14000, 0},
    };
    for (const Case& k : cases) {
        PrepareGame(LevelSetBytes(HeaderWithScores(LowScores), {k.level}));
        std::string setBefore = ReadFileBytes(ProgramDir + LevelSetName);
        InputTimeline timeline;
        if (k.right) timeline.At(6000, [] { HeadlessPushKey(0x4D00); });
        EscapeFrom(timeline, k.escapeMs);
        timeline.Install();
        PlayGame(true, true);

        EXPECT_EQ(GameState.Lives, 5) << k.what;
        EXPECT_EQ(GameState.Score, k.score) << k.what;
        EXPECT_EQ(GameState.CurrentLevel, 1) << k.what;
        EXPECT_FALSE(GameInProgress) << k.what;
        EXPECT_GT(timeline.ElapsedMs(), k.escapeMs) << k.what << ": only Escape ends single-level play";
        EXPECT_EQ(ReadFileBytes(ProgramDir + LevelSetName), setBefore) << k.what << ": no score is entered";
        if (std::string(k.what) == "completed") {
            // The dots are back on the board for the new round.
            EXPECT_EQ(CurrentLevelRecord.Grid[26 + 2], 2);
            EXPECT_EQ(CurrentLevelRecord.Grid[26 + 3], 2);
        }
    }
}

TEST(BonusItems, AtMostTwentyInALevel) {
    // Items come one after another while the level lasts, as long as nothing stops them.
    // Play goes on until the twentieth is placed and then for one and a half of the longest
    // gap between two items so far, by which a twenty-first would have come; a twenty-first
    // ends it at once. Fifteen minutes are the limit, should the items stop early.
    PrepareGame(LevelSetBytes(HeaderWithScores(LowScores), {SeparateParts()}));
    InputTimeline timeline;
    SteerUntil(timeline, 6500, 15 * 60 * 1000);
    uint8_t seen = 0;
    uint64_t lastItemMs = 0, longestGapMs = 0, endMs = UINT64_MAX, nextEscapeMs = 0;
    timeline.Watch([&](uint64_t ms) {
        if (GameState.BonusCount != seen) {
            if (seen > 0) longestGapMs = std::max(longestGapMs, ms - lastItemMs);
            seen = GameState.BonusCount;
            lastItemMs = ms;
            if (seen == 20) endMs = ms + longestGapMs * 3 / 2;
            if (seen > 20) endMs = ms;
        }
        if (ms >= endMs && ms >= nextEscapeMs) {
            HeadlessPushKey(KeyWordEscape);
            nextEscapeMs = ms + 700;
        }
    });
    timeline.Install();
    PlayGame(false, true);
    EXPECT_EQ(GameState.BonusCount, 20);
    EXPECT_GE(timeline.ElapsedMs(), endMs) << "play ended before a twenty-first item was due";
    EXPECT_TRUE(GameInProgress);
    EXPECT_EQ(GameState.Lives, 5);
    EXPECT_GT(GameState.Score, 0);
}

TEST(FullSet, TheLast255thLevelEndsTheGameAndIsTheLevelReached) {
    // 255 levels of one dot right of the player, who walks onto it by himself. Plain tiles:
    // black floor, grey walls, so the banners stand out.
    LevelRecord level = ShortLevel("#P.", DirRight);
    std::memset(level.Tiles, 0, sizeof level.Tiles);
    std::memset(level.Tiles[CellWall], 0, sizeof level.Tiles[CellWall]);
    for (int row = 0; row < 24; ++row)
        for (int b = 0; b < 3; ++b) level.Tiles[CellWall][row * 12 + 9 + b] = 0xFF;   // plane 3: colour 8
    for (int row = 10; row < 14; ++row) level.Tiles[CellDot][row * 12 + 1] = 0x18;       // colour 1
    PrepareGame(LevelSetBytes(HeaderWithScores(LowScores), std::vector<LevelRecord>(255, level)));
    ASSERT_EQ(GameState.LevelCount, 255);

    // Watched at every step of the clock: the game-over banner (240 wide: green from x 200
    // to 440), a notice (its red band), the name dialog and the table, which get their keys.
    const int noticeLeft = (640 - (9 * DialogTextLength(DlgLevelUnreadable) + 36)) / 2;
    bool banner = false, notice = false, named = false, closed = false;
    // Escape and Enter from an hour of play on, should the game not end by itself.
    const uint64_t giveUp = HeadlessNowUs() + 3600ull * 1000000;
    HeadlessSetTimeHook([&](uint64_t now) {
        if (now > giveUp) {
            HeadlessPushKey(0x011B);
            HeadlessPushKey(0x1C0D);
        }
        if (VgaPixel(200, 260) == 2 && VgaPixel(440, 260) == 2 && VgaPixel(199, 260) != 2 &&
            VgaPixel(441, 260) != 2 && VgaPixel(214, 250) == 10)
            banner = true;
        if (!notice && VgaPixel(noticeLeft + 4, MessageBoxTop + 4) == 12 && VgaPixel(noticeLeft + 10, MessageBoxTop + 10) != 8) {
            notice = true;
            HeadlessPushKey(0x1C0D);
        }
        if (!named && VgaPixel(124, 196) == 2 && VgaPixel(515, 209) == 2 && VgaPixel(120, 192) == 15) {
            named = true;
            HeadlessPushKey(0x1E61);   // "a"
            HeadlessPushKey(0x1C0D);
        }
        if (named && !closed && VgaPixel(3, 3) == 5 && VgaPixel(30, 30) == 1) {
            closed = true;
            HeadlessPushKey(0x3920);
        }
        return now + 1000;
    });
    PlayGame(false, true);
    HeadlessSetTimeHook(nullptr);

    EXPECT_TRUE(banner) << "the game ends with the game-over banner";
    EXPECT_FALSE(notice) << "no level is read past the last one";
    EXPECT_TRUE(named && closed);
    EXPECT_EQ(GameState.CurrentLevel, 255);
    EXPECT_EQ(GameState.Score, 255);
    EXPECT_FALSE(GameInProgress);
    LevelSetHeader header = ReadHeader(ProgramDir + LevelSetName);
    EXPECT_EQ(FieldText(header.Scores[0].Name, ScoreNameLength), "a");
    EXPECT_EQ(int32_t(header.Scores[0].Score), 255);
    EXPECT_EQ(header.Scores[0].LevelReached, 255);
}
