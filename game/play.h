// The game: the frame loop from the first level to the end, continuing an interrupted
// game, and single-level play.
#pragma once

void PlayGame(bool singleLevel, bool drawScreen);
void ContinueGame();
void PlayChosenLevel();
// The step of a figure per frame for settings byte 0.
unsigned char StepForSpeed(unsigned char speed);
// The score after adding points: past 999999 it starts again at 1.
int AddToScore(int score, int points);
// Whether the player at (px, py) overlaps a pursuer at (qx, qy).
bool IsCaught(int px, int py, int qx, int qy);
