// The game's entry point: the host backend around the program's own RunProgram.
#include "platform/backend.h"
#include "shell/program.h"

int main() {
    BackendStart();
    BackendSetCloseHandler(EndOnWindowClose);
    RunProgram();
    BackendStop();
    return 0;
}
