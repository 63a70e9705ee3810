// Start, event pumping and end of the host backend (a window, or the headless twin).
#pragma once
#include <string>

// Prepares the backend; the window opens when graphics mode is first entered.
void BackendStart();
// Handles pending host events (keys, mouse, window). Every platform call that waits or
// polls pumps; the program never needs to call this itself.
void BackendPump();
// Leaves the host: closes the window, writes the final text screen where it belongs.
void BackendStop();

// The program's routine for a window closed in the middle of any screen (log the end,
// close files, restore the text screen). The platform calls it once, then stops the
// backend and ends the process.
void BackendSetCloseHandler(void (*handler)());

// The program's question whether closing now would lose the player's work (a game that
// could be continued, a name being typed, the editor's changes): a page asks the player
// before it is closed or reloaded while the answer is yes.
void BackendSetWorkAtStake(bool (*atStake)());

// What the game runs in, for the lines that tell the host's keys and where the player's
// files are: a window (or its headless twin), or a web page.
enum class HostKind { Window, Page };
HostKind BackendHostKind();

// A level set that a newer game put beside the player's own in the game directory, when
// it prepared the player's directory, and of which the player has not been told yet: its
// file name there, or "" (none; a page has no such directory).
std::string BackendNewLevelSet();
// The player has been told of it: not again, until another new set is put beside his.
void BackendNewLevelSetTold();
