// The notice of a new level set: when the preparation of the player's directory puts a
// newer shipped set beside the player's own, a small marker file there names it until the
// program has told the player, once, at its next start.
#pragma once
#include <string>

// The marker's name in the player's directory.
inline constexpr char NewSetMarkerName[] = ".nova-sada";

// Arms the notice in dir (ending with '/') for the set setName of that directory (the
// marker replaced whole, for this user alone); false when it could not be written.
bool ArmNewSetNotice(const std::string& dir, const std::string& setName);
// The set the armed notice in dir names, or "" where there is nothing to tell: no marker,
// one that is no regular file of this user's, one that names no plain level-set name, or a
// set that is no longer there.
std::string PendingNewSetNotice(const std::string& dir);
// The player has been told: the marker in dir is removed.
void ClearNewSetNotice(const std::string& dir);
