// Start, event pumping and end of the host backend (a window, or the headless twin).
#pragma once

// Prepares the backend; the window opens when graphics mode is first entered.
void BackendStart();
// Handles pending host events (keys, mouse, window). Every platform call that waits or
// polls pumps; the program never needs to call this itself.
void BackendPump();
// Leaves the host: closes the window, writes the final text screen where it belongs.
void BackendStop();

// The program's routine for a window closed in the middle of any screen (log the end,
// close files, restore the text screen). The platform calls it once, then stops the
// backend and ends the process.
void BackendSetCloseHandler(void (*handler)());
