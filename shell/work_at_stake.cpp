// What closing the program now would lose: the question a page asks its player before
// it is closed or reloaded (a window's close ends the run as Konec does, saving nothing).
#include "base/game_state.h"
#include "editors/maze_editor.h"
#include "records/line_editor.h"
#include "shell/program.h"

bool WorkAtStake() { return GameInProgress || TextBeingTyped() || MazeEditorHoldsChanges(); }
