// The program's spine: start-up, main menu, exit.
#pragma once
#include <cstdint>
#include <string>

#include "base/program_values.h"

extern uint8_t MenuSelection;       // 1 to 10

constexpr uint8_t MenuEntries = 10;
constexpr uint8_t HiddenMenuEntry = 11;   // the usage-log viewer, Ctrl+F11 for supervisors

std::string GetProgramDir();
bool CheckRequiredFiles();
// The main menu: drawn, then polled until its last entry is chosen.
void DrawMainMenu();
// A new game from level 1 of the current set, when no game is in progress.
void PrepareFreshGame();
void MainMenu();
// The exit screen with its walking figure until a key, then the end is logged.
void ExitSequence();
void ExitAnimation();
// Logs the end of the run (once) and lets go of the run marker.
void FinishRun();
// Releases the picture library and shows the exit screen for ExitCode.
void End();
void RunProgram();
// The end of a run when the window is closed in the middle of any screen.
void EndOnWindowClose();
// Whether closing the program now would lose the player's work: a game that Continue
// would resume, a name being typed, the maze editor's changes.
bool WorkAtStake();
