// The terminal side of the SDL backend: function 09h output, and the final text screen
// written in its colours when the program has ended.
#include "platform/host/host_terminal.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_host.h"

#include <cstdio>
#include <unistd.h>

void BackendPrintText(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void SdlWriteTextScreen() {
    // Colours for a terminal; plain text into a file or a pipe.
    std::string screen = FinalTextScreen(isatty(STDOUT_FILENO));
    if (!screen.empty()) BackendPrintText(screen);
}
