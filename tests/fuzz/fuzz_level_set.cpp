// A level set from outside: the header read and checked, every level the file holds
// loaded as it is and read as the game reads it, its missing starts filled and its
// pursuers sent off, a board drawn, and the high-score rows turned into the table's text.
#include <cstring>

#include "base/game_state.h"
#include "game/board.h"
#include "game/pursuers.h"
#include "records/high_scores.h"
#include "records/level_set.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    LevelSetName = "FUZZ.BLD";
    DrawPlayScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(LevelSetName, data, size);
    bool header = ReadLevelSetHeader();
    uint8_t count = GameState.LevelCount;
    FuzzCheck(count == LevelCountForSize(int64_t(size)));
    if (header)
        for (const HighScoreEntry& row : CurrentLevelSetHeader.Scores) FuzzCheck(HighScoreRowText(row).size() >= 56);
    // Every level there, and the first one past the end; the first good one is drawn (the
    // drawing of a board is the same for every level, and slow on the emulated display).
    bool drawn = false;
    for (int n = 1; n <= count + 1 && n <= 255; ++n) {
        FuzzAnswerNotices();
        bool loaded = LoadLevel(uint8_t(n));
        FuzzDropKeys();
        if (!loaded) continue;
        // The record keeps its bytes; the game reads every cell as one of its seven codes.
        for (uint16_t y = BoardTop; y < BoardTop + CellSize * BoardRows; y += CellSize)
            for (uint16_t x = BoardLeft; x < BoardLeft + CellSize * BoardColumns; x += CellSize)
                FuzzCheck(CellAt(x, y) <= 6);
        if (!drawn) DrawBoard();
        drawn = true;
        RandomiseStarts();
        GameStateRecord& g = GameState;
        for (uint8_t i = 1; i <= 4; ++i) {
            const StartPosition& s = CurrentLevelRecord.Starts[i];
            FuzzCheck(IsCellCorner(s.X, s.Y));
            g.Figures[i].TargetX = s.X;
            g.Figures[i].TargetY = s.Y;
            g.Figures[i].Dir = PlayDirection(s.Direction);
            for (int step = 0; step < 8; ++step) {
                ChoosePursuerDir(i);
                FuzzCheck(IsCellCorner(g.Figures[i].TargetX, g.Figures[i].TargetY));
            }
        }
    }
    return 0;
}
