// The program-wide values; start-up and the network identity fill them in.
#include "base/program_values.h"

std::string ProgramDir;
std::string LevelSetName;
std::string UserName;
bool OnNetworkDrive = false;
bool IsSupervisor = false;
bool MousePresent = false;
uint8_t ExitCode = 0;
