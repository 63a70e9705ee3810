// A saved game from outside played: the first named slot of a saved-games file taken up
// and played for a few hundred frames, the arrow keys chosen by the input's bytes, then
// left with Escape. Whatever the slot holds (a score near the top of 32 bits, cells no tile
// has, no lives, figures off the board), play must count and walk without an undefined
// operation.
#include <cstdint>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/game_state.h"
#include "game/play.h"
#include "records/saved_games.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The ready banners take about four seconds; then some three hundred frames of play.
constexpr uint64_t KeyEveryUs = 150000, PlayUs = 4200000 + 5000000;
const uint16_t Arrows[4] = {0x4B00, 0x4D00, 0x4800, 0x5000};

std::vector<uint8_t> Moves;
uint64_t StartUs = 0, NextKeyUs = 0;
size_t NextMove = 0;

// An arrow now and then while the game is played, Escape once its time is up.
uint64_t PlayKeys(uint64_t now) {
    if (now < NextKeyUs) return NextKeyUs;
    if (now - StartUs >= PlayUs) HeadlessPushKey(FuzzEscape);
    else if (!Moves.empty()) HeadlessPushKey(Arrows[Moves[NextMove++ % Moves.size()] % 4]);
    NextKeyUs = now + KeyEveryUs;
    return NextKeyUs;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    FuzzCopyGameFile("BLUDISTE.BLD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(SavedGamesFileName(), data, size);
    SavedGameSlot slots[SlotCount];
    ReadSavedGames(slots);
    const SavedGameSlot* slot = nullptr;
    for (const SavedGameSlot& s : slots)
        if (!slot && s.Name[0] != 0) slot = &s;
    if (!slot) return 0;

    LevelSetName = "BLUDISTE.BLD";
    GameInProgress = false;
    ResumeGame = false;
    FuzzKeysWhenIdle({}, FuzzEnter);   // the notice of a level that does not load
    const bool taken = TakeGameFromSlot(*slot);
    FuzzNoKeys();
    FuzzDropKeys();
    if (!taken) return 0;
    FuzzCheck(GameState.Score >= 0 && GameState.Score <= MaxScore);
    FuzzCheck(GameState.Lives >= 1);

    // The moves come from the slot's own cells and positions, so that the fuzzer steers both.
    Moves.assign(slot->Positions, slot->Positions + sizeof slot->Positions);
    Moves.insert(Moves.end(), slot->Grid, slot->Grid + GridCells);
    StartUs = HeadlessNowUs();
    NextKeyUs = StartUs + KeyEveryUs;
    NextMove = 0;
    // The clock hook also ends a dialog after the game (the name of a new high score)
    // with its Escapes: polling, the dialog moves the clock a frame at a time.
    HeadlessSetTimeHook(PlayKeys);
    PlayGame(false, false);
    HeadlessSetTimeHook(nullptr);
    FuzzDropKeys();
    FuzzCheck(GameState.Score >= 0 && GameState.Score <= MaxScore);
    GameInProgress = false;
    ResumeGame = false;
    return 0;
}
