// The end of a run when the host window is closed: the program's own routine, then the
// backend's end, then the process's.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/capture/recorder.h"
#include "platform/internal.h"

namespace {
void (*CloseHandler)() = nullptr;
bool (*AtStake)() = nullptr;
bool Closing = false;
int CloseStatus = 0;
} // namespace

void BackendSetCloseHandler(void (*handler)()) { CloseHandler = handler; }

void BackendSetWorkAtStake(bool (*atStake)()) { AtStake = atStake; }

bool PlatformWorkAtStake() { return AtStake && AtStake(); }

void PlatformWindowClosed(int status) {
    // Backends ignore closes while one runs; one that arrives anyway cannot return into
    // the running handler, so it ends the run at once with the first status.
    if (Closing) {
        BackendStop();
        std::exit(CloseStatus);
    }
    Closing = true;
    CloseStatus = status;
    if (CloseHandler) CloseHandler();
    BackendStop();
    std::exit(status);
}

void PlatformCloseRequested(int status) {
    if (RecorderHoldsClose(status)) return;
    PlatformWindowClosed(status);
}

bool PlatformCloseInProgress() { return Closing; }

int PlatformCloseStatus() { return Closing ? CloseStatus : 0; }
