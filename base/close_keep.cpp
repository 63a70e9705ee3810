// The routine a window close runs to keep what the screen shown holds unsaved.
#include "base/close_keep.h"

namespace {
void (*Keeper)() = nullptr;
}   // namespace

void SetCloseKeeper(void (*keeper)()) { Keeper = keeper; }

void RunCloseKeeper() {
    void (*keeper)() = Keeper;
    Keeper = nullptr;
    if (keeper) keeper();
}
