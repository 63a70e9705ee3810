// The level-set file on disk: reading and writing its header record and loading a level
// from it into the records in memory.
#include "records/level_set.h"

#include <cstring>

#include "base/data_files.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "platform/pc/dos.h"
#include "widgets/message_box.h"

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
    // The record keeps every byte as it came (a save writes it back unchanged): drawing
    // and play read what no tile or direction has as floor, tile 0 and left.
    return whole && CurrentLevelRecord.Marker == LevelMarker;
}

} // namespace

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

bool LoadLevel(uint8_t n) {
    bool ok = LoadLevelRecord(n);
    if (!ok) MessageBox(DlgLevelUnreadable, Notice);
    // The diskette motor-off counter of the PC has no counterpart here.
    return ok;
}
