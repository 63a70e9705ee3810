// The saved games: ten named slots in the saved-games file, stored scrambled as a whole,
// one file per user on a network drive; the screen that saves into them and loads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/program_values.h"
#include "records/level_set.h"

constexpr uint8_t SavedGamesSeed = 0xC9;
constexpr uint16_t SavedGameSlotSize = 549;
constexpr uint16_t SavedGamesFileSize = 5490;
constexpr uint8_t SlotCount = 10;
constexpr uint8_t SlotNameLength = 30;

#pragma pack(push, 1)
// Positions: five entries of three little-endian words X, Y, Direction (0 the player,
// 1-4 the pursuers), kept as bytes because they start at an odd offset.
struct SavedGameSlot {
    uint8_t Name[SlotNameLength + 1];           // empty: a free slot
    uint8_t LevelSet[LevelSetNameLength + 1];
    uint8_t Level;
    uint8_t Lives;
    uint8_t Difficulty;
    ScoreValue Score;
    uint8_t Positions[30];
    uint8_t Grid[GridCells];
};
#pragma pack(pop)
static_assert(sizeof(SavedGameSlot) == SavedGameSlotSize);
static_assert(offsetof(SavedGameSlot, Score) == 47 && offsetof(SavedGameSlot, Positions) == 51 &&
              offsetof(SavedGameSlot, Grid) == 81);
static_assert(SlotCount * sizeof(SavedGameSlot) == SavedGamesFileSize);

// Entry i (0-4) of a slot's positions.
StartPosition SlotPosition(const SavedGameSlot& slot, uint8_t i);
void SetSlotPosition(SavedGameSlot& slot, uint8_t i, const StartPosition& position);

// The user's own file on a network drive (his identifier and message 71), else message 79.
std::string SavedGamesFileName();
// The ten slots of the file; a missing file, and whatever lies beyond a short file's end,
// reads as free slots.
void ReadSavedGames(SavedGameSlot (&slots)[SlotCount]);
// The whole file, scrambled, put in place of the old one; false when it could not be.
bool WriteSavedGames(const SavedGameSlot (&slots)[SlotCount]);
// The game in memory into a slot under name (during a death, with the level's starts).
void StoreGameInSlot(SavedGameSlot& slot, const std::string& name);
// The slot's level set and level loaded and its game set up to be resumed. On failure
// (dialog text 4 shown; dialog text 8 for a slot of another set on a network drive without
// supervisor rights) the level set's name, the level and the header in memory are as
// they were, and false.
bool TakeGameFromSlot(const SavedGameSlot& slot);

enum SavedGamesUse : uint8_t { LoadFromSlot = 1, SaveIntoSlot = 2 };
// The ten slots over the play screen, which the caller has drawn: SaveIntoSlot saves the
// game in memory; LoadFromSlot takes up a slot's game and returns true, the screen left as
// it stands (not faded out) for the caller to resume the game with PlayGame and fade out.
bool SavedGamesScreen(SavedGamesUse kind);
