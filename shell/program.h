// The program's spine: start-up, main menu, exit; the program-wide values it owns.
#pragma once
#include <cstdint>
#include <string>

extern std::string ProgramDir;      // the program's directory, ending with '/'
extern std::string LevelSetName;    // at most 12 characters
extern std::string UserName;        // at most 47 characters
extern bool OnNetworkDrive;
extern bool IsSupervisor;
extern bool MousePresent;
extern uint8_t ExitCode;            // 0 normal end, 1 no memory, 2 a data file missing
extern uint8_t MenuSelection;       // 1 to 10

// Opens ProgramDir + name with DOS access mode 0, 1 or 2, repeating the open while it
// fails with error 162; a handle, or -1 (DosLastError() tells why).
int OpenRetrying(const std::string& name, uint8_t mode);
// The same for a create (or truncate) of ProgramDir + name.
int CreateRetrying(const std::string& name);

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
