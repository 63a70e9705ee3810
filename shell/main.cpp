// The game's entry point: the host backend around the program's own RunProgram. The
// process ends with the status of the exit notice the program chose.
#include "base/program_values.h"
#include "platform/backend.h"
#include "platform/host_text.h"
#include "shell/program.h"

int main() {
    KeepLibrariesFromTerminal();
    BackendStart();
    BackendSetCloseHandler(EndOnWindowClose);
    RunProgram();
    BackendStop();
    // 0 a normal end, 1 not enough memory for the pictures, 2 a data file missing.
    return ExitCode;
}
