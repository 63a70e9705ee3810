// Signals of the host ignored at the start of the game and of the runner.
#include "platform/host/host_signals.h"

#include <csignal>

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
