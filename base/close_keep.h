// What a window close in the middle of a screen must not lose: the screen that holds
// something unsaved (a name being typed for the table, an edited level) leaves a routine
// that keeps it, and the close runs it before the run ends.
#pragma once

// Sets the routine (null: nothing to keep); the screen clears it on its way out.
void SetCloseKeeper(void (*keeper)());
// Runs the routine once, if one is set.
void RunCloseKeeper();
