// Saving a level into its slot of the current level set.
#pragma once
#include <cstdint>

#include "records/level_set.h"

// Writes level as level n of the current set (n of 0 is never written over the header):
// the file is created when it is not there, empty slots fill a gap behind its end, a
// level already stored there is overwritten only after the question, a level whose tiles
// are all blank is stored as an empty slot, and the header is made fresh (a protected set
// keeps its title and is not written but for the header, after its own question).
// Failures show notice 2. CurrentLevelRecord is left holding level with its stored Marker.
void SaveLevelIntoSet(uint8_t n, const LevelRecord& level);
