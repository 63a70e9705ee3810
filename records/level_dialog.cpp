// The level file dialog is not part of this build: choosing a level always ends as cancelled.
#include "records/level_dialog.h"

bool LevelFileDialog(uint8_t) { return false; }
