// The level-set file: the current level and header in memory, and the four operations on
// the current set's file (read and write the header, a fresh header, load a level).
#include "records/level_set.h"

#include <cstring>

#include "base/board_geometry.h"
#include "game/game_state.h"
#include "platform/dos.h"
#include "base/texts.h"
#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "widgets/message_box.h"

LevelRecord CurrentLevelRecord;
LevelSetHeader CurrentLevelSetHeader;

namespace {


// Opens the current set (a name that would reach outside the program's directory is
// refused by the open itself, as if the file could not be opened).
int OpenLevelSet(uint8_t mode) {
    return OpenRetrying(LevelSetName, mode);
}

bool LoadLevelRecord(uint8_t n) {
    if (!ReadLevelSetHeader()) return false;
    int handle = OpenLevelSet(0);
    if (handle < 0) return false;
    GameState.LevelCount = LevelCountForSize(DosFileSize(handle));
    bool whole = false;
    if (DosSeek(handle, uint32_t(n) * LevelRecordSize)) {
        whole = DosRead(handle, &CurrentLevelRecord, sizeof CurrentLevelRecord) ==
                int32_t(sizeof CurrentLevelRecord);
    }
    DosClose(handle);
    // Whatever came is made safe, so that a failed load leaves nothing a later drawing or
    // move could trip over.
    SanitiseLevel(CurrentLevelRecord);
    return whole && CurrentLevelRecord.Marker == LevelMarker;
}

} // namespace

uint8_t LevelCountForSize(int32_t fileSize) {
    if (fileSize < int32_t(LevelRecordSize)) return 0;
    int32_t records = fileSize / LevelRecordSize - 1;
    return uint8_t(records > 255 ? 255 : records);
}

void SanitiseLevel(LevelRecord& level) {
    for (uint8_t& code : level.Grid)
        if (code > 6) code = 0;
    for (StartPosition& start : level.Starts) {
        if (!IsCellCorner(start.X, start.Y)) {
            start = StartPosition{0, 0, 0};     // missing: the game draws a random start
        } else if (start.Direction < DirLeft || start.Direction > DirDown) {
            start.Direction = DirLeft;
        }
    }
}

bool ReadLevelSetHeader() {
    GameState.LevelCount = 0;
    int handle = OpenLevelSet(0);
    if (handle < 0) return false;
    GameState.LevelCount = LevelCountForSize(DosFileSize(handle));
    int32_t got = -1;
    if (DosSeek(handle, 0)) got = DosRead(handle, &CurrentLevelSetHeader, sizeof CurrentLevelSetHeader);
    DosClose(handle);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&CurrentLevelSetHeader), sizeof CurrentLevelSetHeader);
    return got == int32_t(sizeof CurrentLevelSetHeader) && HasLevelSetSignature(CurrentLevelSetHeader);
}

bool HasLevelSetSignature(const LevelSetHeader& header) {
    // The exact string, length included: the stored length byte must match too.
    const std::string signature = GetMessage(MsgLevelSetSignature);
    const uint8_t* field = header.Signature;
    return field[0] == signature.size() && signature.size() <= SignatureLength &&
           std::memcmp(field + 1, signature.data(), signature.size()) == 0;
}

bool WriteLevelSetHeader() {
    LevelSetHeader scrambled = CurrentLevelSetHeader;
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&scrambled), sizeof scrambled);
    int handle = OpenLevelSet(1);
    if (handle < 0) return false;
    // One transfer over record 0 only: the levels behind it are never touched.
    int32_t put = -1;
    if (DosSeek(handle, 0)) put = DosWrite(handle, &scrambled, sizeof scrambled);
    bool closed = DosClose(handle);
    return put == int32_t(sizeof scrambled) && closed;
}

void InitLevelSetHeader() {
    LevelSetHeader& header = CurrentLevelSetHeader;
    std::memset(&header, 0, sizeof header);
    SetFieldText(header.Signature, SignatureLength, GetMessage(MsgLevelSetSignature));
    SetFieldText(header.Title, TitleLength, GetMessage(MsgFreshSetTitle));
    for (int i = 1; i <= 10; ++i) {
        HighScoreEntry& row = header.Scores[i - 1];
        SetFieldText(row.Name, ScoreNameLength, GetMessage(uint16_t(MsgFirstFreshName + i - 1)));
        row.Score = 1100 - 100 * i;
        SetFieldText(row.User, ScoreUserLength, GetMessage(MsgLocalPlayer));
        row.LevelReached = uint8_t(11 - i);
        row.Difficulty = 1;
    }
}

bool LoadLevel(uint8_t n) {
    bool ok = LoadLevelRecord(n);
    if (!ok) MessageBox(DlgLevelUnreadable, 1);
    // The diskette motor-off counter of the PC has no counterpart here.
    return ok;
}
