// Signals of the host that would end the game where a file call can fail instead.
#pragma once

// A write past the file-size limit (ulimit -f) then fails with its error and takes the
// program's own failure paths (a record cut back, a save's notice), rather than the kernel
// ending the process in the middle of the write.
void IgnoreFileSizeSignal();
