// Saving a level into the current set: the questions first, with no file held; then, under
// the set's lock, the set looked at again and made anew beside the old one (a gap behind
// its end filled with empty slots, the fresh header) and put in the old one's place in one
// rename, so that a failure or a kill leaves the old set as it was.
#include "records/level_save.h"

#include <cstring>
#include <string>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "base/texts.h"
#include "platform/pc/dos.h"
#include "widgets/message_box.h"

namespace {

// A file this large is no set the game made (255 levels take 642 KiB): it is not copied.
constexpr int64_t LargestSet = int64_t(16) << 20;
// How often a save looks again when the set changed between its questions and its lock.
constexpr int Rounds = 3;

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

// The game's own files are never made a level set, whatever they hold or whether they are
// there yet: the log, the picture library, the read-me, the settings, the run marker and
// anybody's saved games.
bool IsGamesOwnFile(const std::string& name) {
    const std::string upper = Upper(name);
    for (uint16_t message : {MsgUsageLogFile, MsgPictureLibraryFile, MsgReadmeFile, MsgSettingsFile,
                             MsgRunMarkerFile, MsgSavedGamesFile})
        if (upper == Upper(GetMessage(message))) return true;
    const std::string saves = Upper(GetMessage(MsgUserSavesSuffix));
    return upper.size() >= saves.size() &&
           upper.compare(upper.size() - saves.size(), saves.size(), saves) == 0;
}

bool HasOnlyBlankTiles(const LevelRecord& level) {
    const uint8_t* bytes = &level.Tiles[0][0];
    for (size_t i = 0; i < sizeof level.Tiles; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

LevelSetHeader HeaderOf(const std::string& bytes) {
    LevelSetHeader header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(&header, bytes.data(), bytes.size() < sizeof header ? bytes.size() : sizeof header);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    return header;
}

bool IsProtectedSet(const std::string& bytes) {
    LevelSetHeader header = HeaderOf(bytes);
    return FieldText(header.Title, TitleLength) == GetMessage(MsgProtectedTitle);
}

// The set as a save finds it.
struct SetFile {
    bool present = false;
    bool isSet = false;   // empty, or a whole header with the signature, and not too large
    std::string bytes;
};

bool ReadWhole(int handle, SetFile& set) {
    set.present = true;
    const int64_t size = DosFileSize(handle);
    if (size < 0) return false;
    if (size > LargestSet) return true;
    set.bytes.resize(size_t(size));
    if (size > 0 &&
        (!DosSeek(handle, 0) || DosRead(handle, set.bytes.data(), uint32_t(size)) != int32_t(size)))
        return false;
    set.isSet = set.bytes.empty() ||
                (set.bytes.size() >= sizeof(LevelSetHeader) && HasLevelSetSignature(HeaderOf(set.bytes)));
    return true;
}

// The set as it is now, read with no lock kept: false when it is there but cannot be read.
bool Peek(SetFile& set) {
    int handle = OpenRetrying(LevelSetName, 0);
    if (handle < 0) return DosLastError() == DosErrorFileNotFound;
    bool read = ReadWhole(handle, set);
    DosClose(handle);
    return read;
}

bool IsThere() {
    int handle = OpenRetrying(LevelSetName, 0);
    if (handle >= 0) DosClose(handle);
    return handle >= 0;
}

// Record n of the set's bytes, as much of it as there is.
std::string Slot(const std::string& bytes, uint8_t n) {
    const size_t at = size_t(n) * LevelRecordSize;
    return at < bytes.size() ? bytes.substr(at, LevelRecordSize) : std::string();
}

bool HoldsLevel(const std::string& slot) {
    LevelRecord stored;
    if (slot.size() != sizeof stored) return false;
    std::memcpy(&stored, slot.data(), sizeof stored);
    return stored.Marker == LevelMarker;
}

// The new set: the header in memory over record 0, and (unless the set is protected) the
// level in slot n, behind a gap of empty slots where the set ended before it.
std::string NewSet(const std::string& old, uint8_t n, bool withLevel) {
    std::string bytes = old;
    const size_t at = size_t(n) * LevelRecordSize;
    if (withLevel && bytes.size() < at + LevelRecordSize) bytes.resize(at + LevelRecordSize, '\0');
    if (bytes.size() < sizeof(LevelSetHeader)) bytes.resize(sizeof(LevelSetHeader), '\0');
    LevelSetHeader scrambled = CurrentLevelSetHeader;
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&scrambled), sizeof scrambled);
    std::memcpy(bytes.data(), &scrambled, sizeof scrambled);
    if (withLevel) std::memcpy(bytes.data() + at, &CurrentLevelRecord, sizeof CurrentLevelRecord);
    return bytes;
}

// The fresh header a save puts in: a protected set keeps its title.
void FreshHeader(bool protectedSet) {
    InitLevelSetHeader();
    if (protectedSet) SetFieldText(CurrentLevelSetHeader.Title, TitleLength, GetMessage(MsgProtectedTitle));
}

enum class Step { Saved, NotSaved, Declined, Again };

Step SaveOnce(uint8_t n, const LevelRecord& level) {
    CurrentLevelRecord = level;
    SetFile seen;
    if (!Peek(seen) || (seen.present && !seen.isSet)) return Step::NotSaved;
    CurrentLevelSetHeader = HeaderOf(seen.bytes);
    const bool protectedSet = seen.present && IsProtectedSet(seen.bytes);
    const std::string slot = Slot(seen.bytes, n);
    // The player answers with no file held, so nobody waits for him.
    if (protectedSet) {
        // The level is not written; on yes the table is reset and the set stays protected.
        if (!MessageBox(DlgProtectedSetQuestion, AskYesNo)) return Step::Declined;
    } else if (HoldsLevel(slot) && !MessageBox(DlgOverwriteLevel, AskYesNo)) {
        return Step::Declined;
    }
    if (!protectedSet) {
        // A level whose seven tiles are all blank is stored as an empty slot.
        CurrentLevelRecord.Marker = HasOnlyBlankTiles(level) ? 0 : LevelMarker;
    }
    FreshHeader(protectedSet);
    if (!seen.present) {
        // A new set, which takes the name only where no other station has made one since.
        const std::string bytes = NewSet(std::string(), n, true);
        if (CreateDataFile(LevelSetName, bytes.data(), uint32_t(bytes.size()))) return Step::Saved;
        return IsThere() ? Step::Again : Step::NotSaved;
    }
    // Opened for writing: the set's lock, and the test that this user may write it.
    int handle = OpenRetrying(LevelSetName, 2);
    if (handle < 0) return DosLastError() == DosErrorFileNotFound ? Step::Again : Step::NotSaved;
    SetFile now;
    Step step = Step::NotSaved;
    if (ReadWhole(handle, now) && now.isSet) {
        // What the player was asked about must still hold; otherwise he is asked again.
        if (IsProtectedSet(now.bytes) != protectedSet || Slot(now.bytes, n) != slot) {
            step = Step::Again;
        } else {
            const std::string bytes = NewSet(now.bytes, n, !protectedSet);
            // The lock goes only once the new set has the name: a station that waited for
            // it opens the new one.
            if (ReplaceDataFile(LevelSetName, bytes.data(), uint32_t(bytes.size()))) step = Step::Saved;
        }
    }
    DosClose(handle);
    return step;
}

} // namespace

void SaveLevelIntoSet(uint8_t n, const LevelRecord& level) {
    CurrentLevelRecord = level;
    // Record 0 is the header: a level saved there would be overwritten by it at once.
    if (n == 0 || !IsPlainFileName(LevelSetName) || IsGamesOwnFile(LevelSetName)) {
        MessageBox(DlgLevelNotSaved, Notice);
        return;
    }
    Step step = Step::Again;
    for (int round = 0; round < Rounds && step == Step::Again; ++round) step = SaveOnce(n, level);
    if (step == Step::NotSaved || step == Step::Again) MessageBox(DlgLevelNotSaved, Notice);
}
