// A saved-games file from outside: its ten slots read, every named slot taken up as the
// game to resume (its level set's name, level, lives, score and positions kept to what the
// game counts with, or refused; its cells as saved), and the load screen drawn with every
// slot's row.
#include <cstdio>
#include <string>

#include "base/data_files.h"
#include "base/game_state.h"
#include "game/board.h"
#include "records/saved_games.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    FuzzCopyGameFile("BLUDISTE.BLD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(SavedGamesFileName(), data, size);
    SavedGameSlot slots[SlotCount];
    ReadSavedGames(slots);
    const std::string setName = "BLUDISTE.BLD";
    for (const SavedGameSlot& slot : slots) {
        if (slot.Name[0] == 0) continue;
        LevelSetName = setName;
        FuzzKeysWhenIdle({}, FuzzEnter);   // the notice of a level that does not load
        bool taken = TakeGameFromSlot(slot);
        FuzzNoKeys();
        FuzzDropKeys();
        FuzzCheck(IsPlainFileName(LevelSetName) || (!taken && LevelSetName == setName));
        if (!taken) continue;
        // The cells as saved; the values kept to what the game counts with.
        for (int i = 0; i < GridCells; ++i) FuzzCheck(CurrentLevelRecord.Grid[i] == slot.Grid[i]);
        FuzzCheck(GameState.Lives >= 1);
        FuzzCheck(GameState.Score >= 0 && GameState.Score <= MaxScore);
        FuzzCheck(GameState.Difficulty >= 1 && GameState.Difficulty <= 3);
        if (!PlayerDying)
            FuzzCheck(IsCellCorner(GameState.Figures[PlayerFigure].TargetX,
                                   GameState.Figures[PlayerFigure].TargetY));
    }
    LevelSetName = setName;
    // Down, Down, Up, then Escape: the screen closes without loading.
    FuzzKeysWhenIdle({0x5000, 0x5000, 0x4800});
    DrawPlayScreen();
    SavedGamesScreen(LoadFromSlot);
    FuzzNoKeys();
    FuzzDropKeys();
    return 0;
}
