// The maze editor's level kept in the game directory between runs: the level record as a
// level set holds it, the level's number, the tile clipboard; written whole through a new
// file renamed over the old one, read only when whole.
#include "editors/editor_keep.h"

#include <cstring>

#include "base/data_files.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "editors/maze_editor.h"
#include "network/identity.h"
#include "platform/pc/dos.h"

namespace {

constexpr uint32_t KeptSize = LevelRecordSize + 1 + TileBytes;

struct Kept {
    uint8_t bytes[KeptSize];
};

// What is in the file now (or was read from it): a write is needed only for a change.
Kept LastKept{};
bool LastKeptKnown = false;

Kept EditorNow() {
    Kept k;
    std::memcpy(k.bytes, &EditorBuffer, LevelRecordSize);
    k.bytes[LevelRecordSize] = GameState.EditorLevel;
    std::memcpy(k.bytes + LevelRecordSize + 1, TileClipboard, TileBytes);
    return k;
}

}   // namespace

std::string KeptEditorFileName() {
    return OnNetworkDrive ? UserId + GetMessage(MsgUserEditorSuffix) : GetMessage(MsgEditorKeepFile);
}

void ReadKeptEditorLevel() {
    int handle = OpenRetrying(KeptEditorFileName(), 0);
    if (handle < 0) return;
    Kept k;
    uint8_t more = 0;
    bool whole = DosRead(handle, k.bytes, KeptSize) == int32_t(KeptSize) && DosRead(handle, &more, 1) == 0;
    DosClose(handle);
    if (!whole) return;   // not a file this program wrote: the editor starts empty
    std::memcpy(&EditorBuffer, k.bytes,
                LevelRecordSize);   // as it was, byte for byte, as a load keeps a level
    GameState.EditorLevel = k.bytes[LevelRecordSize] == 0 ? 1 : k.bytes[LevelRecordSize];
    std::memcpy(TileClipboard, k.bytes + LevelRecordSize + 1, TileBytes);
    LastKept = EditorNow();
    LastKeptKnown = true;
}

bool KeepEditorLevel() {
    Kept now = EditorNow();
    if (LastKeptKnown && std::memcmp(now.bytes, LastKept.bytes, KeptSize) == 0) return true;
    Kept empty{};
    if (!LastKeptKnown && std::memcmp(now.bytes, empty.bytes, LevelRecordSize) == 0) return true;
    if (!ReplaceDataFile(KeptEditorFileName(), now.bytes, KeptSize)) return false;
    LastKept = now;
    LastKeptKnown = true;
    return true;
}
