// The saved-games file and its slots: reading and writing the scrambled whole, a game put
// into a slot and taken out of one again.
#include "records/saved_games.h"

#include <algorithm>
#include <cstring>

#include "base/data_files.h"
#include "base/figure_frames.h"
#include "base/game_state.h"
#include "base/strings.h"
#include "base/texts.h"
#include "network/identity.h"
#include "platform/pc/dos.h"
#include "widgets/message_box.h"

namespace {

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void PutWord(uint8_t* p, int16_t value) {
    p[0] = uint8_t(uint16_t(value));
    p[1] = uint8_t(uint16_t(value) >> 8);
}

// A position the game can go on from: a cell's corner and one of the four directions.
bool IsPlayablePosition(const StartPosition& p) {
    return IsCellCorner(p.X, p.Y) && p.Direction >= DirLeft && p.Direction <= DirDown;
}

} // namespace

StartPosition SlotPosition(const SavedGameSlot& slot, uint8_t i) {
    const uint8_t* p = slot.Positions + 6 * i;
    return StartPosition{int16_t(Word(p)), int16_t(Word(p + 2)), int16_t(Word(p + 4))};
}

void SetSlotPosition(SavedGameSlot& slot, uint8_t i, const StartPosition& position) {
    uint8_t* p = slot.Positions + 6 * i;
    PutWord(p, position.X);
    PutWord(p + 2, position.Y);
    PutWord(p + 4, position.Direction);
}

std::string SavedGamesFileName() {
    return OnNetworkDrive ? UserId + GetMessage(MsgUserSavesSuffix) : GetMessage(MsgSavedGamesFile);
}

void ReadSavedGames(SavedGameSlot (&slots)[SlotCount]) {
    // Scrambled zeros under whatever the file supplies: what it does not supply comes out
    // of the descrambling as zero, a free slot.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(slots);
    std::memset(bytes, 0, SavedGamesFileSize);
    Scramble(SavedGamesSeed, bytes, SavedGamesFileSize);
    int handle = OpenRetrying(SavedGamesFileName(), 0);
    if (handle >= 0) {
        DosRead(handle, bytes, SavedGamesFileSize);
        DosClose(handle);
    }
    Scramble(SavedGamesSeed, bytes, SavedGamesFileSize);
}

bool WriteSavedGames(const SavedGameSlot (&slots)[SlotCount]) {
    SavedGameSlot scrambled[SlotCount];
    std::memcpy(scrambled, slots, sizeof scrambled);
    Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(scrambled), SavedGamesFileSize);
    // On a share every user has a file of his own, which no other user may write.
    if (OnNetworkDrive) return ReplaceOwnDataFile(SavedGamesFileName(), scrambled, SavedGamesFileSize);
    return ReplaceDataFile(SavedGamesFileName(), scrambled, SavedGamesFileSize);
}

void StoreGameInSlot(SavedGameSlot& slot, const std::string& name) {
    const GameStateRecord& g = GameState;
    std::memset(&slot, 0, sizeof slot);
    SetFieldText(slot.Name, SlotNameLength, name);
    SetFieldText(slot.LevelSet, LevelSetNameLength, LevelSetName);
    slot.Level = g.CurrentLevel;
    slot.Lives = g.Lives;
    slot.Difficulty = g.Difficulty;
    slot.Score = g.Score;
    std::memcpy(slot.Grid, CurrentLevelRecord.Grid, GridCells);
    // During a death the life starts again from the start cells.
    if (PlayerDying) {
        for (uint8_t i = 0; i < 5; ++i) SetSlotPosition(slot, i, CurrentLevelRecord.Starts[i]);
        return;
    }
    for (uint8_t i = 0; i < FigureCount; ++i) {
        const FigurePlacement& f = g.Figures[i];
        SetSlotPosition(slot, i, StartPosition{f.TargetX, f.TargetY, f.WantedDir});
    }
}

bool TakeGameFromSlot(const SavedGameSlot& slot) {
    // A failed load must not change the game in memory: the level with its eaten dots, the
    // header and the level count are put back as they were.
    const LevelRecord keptLevel = CurrentLevelRecord;
    const LevelSetHeader keptHeader = CurrentLevelSetHeader;
    const uint8_t keptCount = GameState.LevelCount;
    const std::string keptName = LevelSetName;
    const std::string slotSet = FieldText(slot.LevelSet, LevelSetNameLength);
    // On a network drive only a supervisor switches level sets; an ordinary user's own
    // games are all of the set he plays, so a slot of another one comes from an edited file.
    if (OnNetworkDrive && !IsSupervisorOf(slotSet) && slotSet != LevelSetName) {
        MessageBox(DlgSupervisorOnly, Notice);
        return false;
    }

    LevelSetName = slotSet;
    // Level 0 is the set's header, never a level.
    const bool loaded =
        slot.Level == 0 ? (MessageBox(DlgLevelUnreadable, Notice), false) : LoadLevel(slot.Level);
    if (!loaded) {
        LevelSetName = keptName;
        CurrentLevelRecord = keptLevel;
        CurrentLevelSetHeader = keptHeader;
        GameState.LevelCount = keptCount;
        return false;
    }

    GameStateRecord& g = GameState;
    g.CurrentLevel = slot.Level;
    // Every value kept to what the game itself makes of it, so that an edited file plays
    // and no sum can overflow: a slot with no life left would wrap the count at the first
    // catch and plays one; a difficulty outside 1 to 3 is the middle one (as in the
    // settings); the score stays within the six digits the game counts up to.
    g.Lives = slot.Lives == 0 ? 1 : slot.Lives;
    g.Difficulty = slot.Difficulty >= 1 && slot.Difficulty <= 3 ? slot.Difficulty : 2;
    g.Score = std::clamp<int32_t>(slot.Score, 0, MaxScore);
    // The cells as they were saved: play reads a code no tile has as floor.
    std::memcpy(CurrentLevelRecord.Grid, slot.Grid, GridCells);

    // The positions as saved, directions too: a slot that cannot be played from is not
    // played from (below).
    bool playable = true;
    for (uint8_t i = 0; i < FigureCount; ++i) {
        const StartPosition p = SlotPosition(slot, i);
        playable = playable && IsPlayablePosition(p);
        FigurePlacement& f = g.Figures[i];
        f.TargetX = p.X;
        f.TargetY = p.Y;
        f.WantedDir = p.Direction;
        f.Frame = i == PlayerFigure ? FrameStanding : FrameForDir(f.WantedDir, false);
        f.AtTarget = 0;
        f.SubStep = 0;
    }
    // Positions off the cell corners (an edited file) cannot be walked from: the life then
    // starts from the level's start cells, as after a death.
    PlayerDying = !playable;
    GameInProgress = true;
    ResumeGame = true;
    g.BonusCount = 0;
    return true;
}
