// A saved-games file from outside: its ten slots read, every named slot taken up as the
// game to resume (its level set's name, level, lives and positions made safe or refused),
// and the load screen drawn with every slot's row.
#include <cstdio>
#include <string>

#include "base/data_files.h"
#include "base/game_state.h"
#include "game/board.h"
#include "records/saved_games.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    // The default level set beside it, for the slots that name it.
    FILE* in = std::fopen(BLUDISTE_GAME_DIR "/BLUDISTE.BLD", "rb");
    FILE* out = std::fopen((FuzzDir() + "BLUDISTE.BLD").c_str(), "wb");
    if (!in || !out) std::abort();
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        if (std::fwrite(buffer, 1, n, out) != n) std::abort();
    std::fclose(in);
    std::fclose(out);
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
        for (uint8_t code : CurrentLevelRecord.Grid) FuzzCheck(code <= 6);
        FuzzCheck(GameState.Lives >= 1);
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
