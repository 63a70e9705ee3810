// Saving a level into its slot of the current level set.
#pragma once
#include <cstdint>

#include "records/level_set.h"

// Writes level as level n of the current set (n of 0 is never written over the header):
// the set is made when it is not there, empty slots fill a gap behind its end, a level
// already stored there is overwritten only after the question, a level whose tiles are all
// blank is stored as an empty slot, and the header is made fresh (a protected set keeps
// its title and only its header is reset, after its own question). The whole new set is
// written beside the old one and renamed over it under the set's lock, so a failure or a
// kill leaves the old set. Only a level set is written: an existing file that is not one,
// and the game's own files, are refused. Failures show notice 2. CurrentLevelRecord is
// left holding level with its stored Marker.
void SaveLevelIntoSet(uint8_t n, const LevelRecord& level);
