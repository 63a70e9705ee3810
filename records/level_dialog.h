// The level file dialog: choosing a level set and a level, saving levels into a set.
#pragma once
#include <cstdint>

// Modes: 3 chooses a level to play. True when a level was chosen and loaded.
bool LevelFileDialog(uint8_t mode);
