// The game's entry point: the host side (command line, game directory) and the backend
// around the program's own RunProgram. The process ends with the status of the exit
// notice the program chose.
#include "base/program_values.h"
#include "platform/backend.h"
#include "platform/host/game_host.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    int status = 0;
    if (!StartGameHost(argc, argv, status)) return status;
    BackendStart();
    BackendSetCloseHandler(EndOnWindowClose);
    BackendSetWorkAtStake(WorkAtStake);
    RunProgram();
    BackendStop();
    // 0 a normal end, 1 not enough memory for the pictures, 2 a data file missing.
    return ExitCode;
}
