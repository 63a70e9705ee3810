// The notice, once, that a newer game put its level set beside the player's own.
#pragma once

// When the host has a new level set to tell of, a notice over the screen naming its file
// and where it is chosen; then the host is told that the player knows.
void TellNewLevelSet();
