// The level file dialog: a level set and a level number chosen beside a miniature of the
// level; the level then loaded, or the current level saved into the set.
#pragma once
#include <cstdint>

// The dialog's kinds: the maze editor loads a level and saves one; single-level play
// chooses the level to play.
enum LevelDialogKind : uint8_t { LoadForEditing = 1, SaveLevel = 2, ChooseLevelToPlay = 3 };

// Shows and changes GameState.CurrentLevel and LevelSetName. True only for kinds 1 and 3
// when the chosen level was loaded into CurrentLevelRecord; otherwise that record is left
// as it was when the dialog opened (kind 2: the level saved, with its new Marker).
bool LevelFileDialog(LevelDialogKind kind);

// Edits LevelSetName in its field at (x, y) and checks the new set, with a notice when it
// cannot be opened (a name that is not a plain file name in the program's directory
// counts as such) or is not a level set. On a network drive only a supervisor may.
void EditLevelSetName(uint16_t x, uint16_t y);
