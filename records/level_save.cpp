// Saving a level into the current set: the file opened (or created when it is not there),
// a gap behind its end filled with empty slots, the overwrite and protected-set questions,
// and the fresh header written last.
#include "records/level_save.h"

#include <cstring>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "base/texts.h"
#include "platform/pc/dos.h"
#include "widgets/message_box.h"

namespace {

bool HasOnlyBlankTiles(const LevelRecord& level) {
    const uint8_t* bytes = &level.Tiles[0][0];
    for (size_t i = 0; i < sizeof level.Tiles; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

bool IsProtectedSet(const LevelSetHeader& header) {
    return FieldText(header.Title, TitleLength) == GetMessage(MsgProtectedTitle);
}

// Whatever the file holds as its header, descrambled; the signature is not looked at, so
// any file (an empty one too) becomes a level set by the save.
void ReadHeaderOf(int handle) {
    std::memset(&CurrentLevelSetHeader, 0, sizeof CurrentLevelSetHeader);
    if (DosSeek(handle, 0)) DosRead(handle, &CurrentLevelSetHeader, sizeof CurrentLevelSetHeader);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&CurrentLevelSetHeader), sizeof CurrentLevelSetHeader);
}

// Writes the level into slot n of the open file and the fresh header over record 0; the
// bytes of the level that went, or LevelRecordSize when the user chose not to overwrite.
int32_t WriteIntoSlot(int handle, uint8_t n) {
    InitLevelSetHeader();
    // In 64 bits: the size of a huge file cut to 32 would put the empty slots over levels.
    const int64_t size = DosFileSize(handle);
    if (size < 0) return -1;
    const int64_t pos = int64_t(n) * LevelRecordSize;
    if (pos > size && DosSeek(handle, uint64_t(size))) {
        LevelRecord empty;
        std::memset(&empty, 0, sizeof empty);
        for (int64_t k = 0; k < (pos - size) / LevelRecordSize; ++k) DosWrite(handle, &empty, sizeof empty);
    }
    LevelRecord stored;
    std::memset(&stored, 0, sizeof stored);
    int32_t got = DosSeek(handle, uint64_t(pos)) ? DosRead(handle, &stored, sizeof stored) : -1;
    if (got == int32_t(sizeof stored) && stored.Marker == LevelMarker &&
        !MessageBox(DlgOverwriteLevel, AskYesNo))
        return LevelRecordSize;
    // A level whose seven tiles are all blank is stored as an empty slot.
    CurrentLevelRecord.Marker = HasOnlyBlankTiles(CurrentLevelRecord) ? 0 : LevelMarker;
    int32_t put = DosSeek(handle, uint64_t(pos)) ? DosWrite(handle, &CurrentLevelRecord, sizeof CurrentLevelRecord) : -1;
    // A second open of the same file: the process's own opens do not exclude each other.
    if (!WriteLevelSetHeader()) put = 0;
    return put;
}

} // namespace

void SaveLevelIntoSet(uint8_t n, const LevelRecord& level) {
    CurrentLevelRecord = level;
    // Record 0 is the header: a level saved there would be overwritten by it at once.
    if (n == 0) {
        MessageBox(DlgLevelNotSaved, Notice);
        return;
    }
    // Created only when it is not there: an existing set that cannot be opened for writing,
    // or one that another station has just made, is never emptied by the create.
    int handle = OpenCreatingNew(LevelSetName, 2);
    if (handle < 0) {
        MessageBox(DlgLevelNotSaved, Notice);
        return;
    }
    ReadHeaderOf(handle);
    int32_t put = LevelRecordSize;
    if (IsProtectedSet(CurrentLevelSetHeader)) {
        // The level is not written; on yes the table is reset and the set stays protected.
        if (MessageBox(DlgProtectedSetQuestion, AskYesNo)) {
            InitLevelSetHeader();
            SetFieldText(CurrentLevelSetHeader.Title, TitleLength, GetMessage(MsgProtectedTitle));
            if (!WriteLevelSetHeader()) put = 0;
        }
    } else {
        put = WriteIntoSlot(handle, n);
    }
    // A write the close could not bring to the disk is a failed save too.
    if (!DosClose(handle)) put = 0;
    if (put != int32_t(LevelRecordSize)) MessageBox(DlgLevelNotSaved, Notice);
}
