// The maze editor's level kept from one run to the next: the edited level with its tiles,
// its number and the tile clipboard lie in a file of the game directory, so that the
// editor opens at the next start with what it had, however the run ended.
#pragma once
#include <string>

// The file's name: the user's identifier with .ROZ on a network drive, else EDITOR.ROZ.
std::string KeptEditorFileName();
// Takes the kept level into the editor's buffer, if a whole one is there.
void ReadKeptEditorLevel();
// Keeps the editor's buffer, its number and the clipboard, when they differ from what
// is kept; false when the file could not be written.
bool KeepEditorLevel();
