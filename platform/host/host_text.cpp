// Filling in the host texts, and the terminal's standard error kept for the game's own
// lines while the libraries' messages (sound probing, the graphics drivers) go nowhere.
#include "platform/host/host_text.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Fills named marks into message texts and writes whole lines to the descriptor held here. It
// starts as standard error itself; KeepLibrariesFromTerminal moves it to a duplicate and points
// descriptor 2 at /dev/null, so HostSay must write through this variable, not through stderr.
int TerminalError = STDERR_FILENO;
}

std::string FillText(const char* text,
                     std::initializer_list<std::pair<const char*, std::string>> words) {
    std::string out(text);
    for (const auto& [name, value] : words) {
        const std::string mark = std::string("{") + name + "}";
        // The search resumes after the inserted value, so a value that contains its own mark
        // cannot loop forever.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return out;
}

void HostSay(const std::string& line) {
    std::string text = line + "\n";
    std::fflush(stderr);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take only part of the line; the loop continues from the first unwritten byte
        // and gives up on an error.
        ssize_t n = write(TerminalError, p, left);
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
}

void HostCannotStart(const std::string& line) {
    HostSay(line);
    std::exit(HostStatusCannotStart);
}

void KeepLibrariesFromTerminal() {
#if !defined(__SANITIZE_ADDRESS__)
    if (TerminalError != STDERR_FILENO) return;
    int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // TerminalError changes only once dup2 has succeeded; otherwise lines keep going to the
    // untouched descriptor 2.
    if (kept >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0) TerminalError = kept;
    else if (kept >= 0) close(kept);
    if (nowhere >= 0) close(nowhere);
#endif
}
