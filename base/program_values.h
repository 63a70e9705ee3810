// The program-wide values set at start-up and read everywhere: where the program lives,
// the level set in use, who plays, and how the run is to end.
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

constexpr size_t LevelSetNameLength = 12;
