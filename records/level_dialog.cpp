// The level file dialog is not built yet: choosing a level always ends as cancelled.
#include "records/level_dialog.h"

bool LevelFileDialog(uint8_t) { return false; }
