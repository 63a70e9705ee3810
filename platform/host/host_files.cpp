// The host side's small files: a bounded read of a regular file, a whole-file replace
// through a committed new file renamed over the old one.
#include "platform/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reading checks the descriptor it has opened, and replacing works on a sibling file named after
// the process; a failed read empties text, a failed replace leaves the old file.
bool ReadHostFile(const std::string& path, size_t limit, std::string& text, bool mineOnly) {
    text.clear();
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (mineOnly ? O_NOFOLLOW : 0);
    int fd = open(path.c_str(), flags);
    if (fd < 0) return false;
    struct stat st;
    // Checked on the open descriptor, so the file judged is the one read.
    bool good = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!mineOnly || st.st_uid == geteuid());
    char buffer[4096];
    ssize_t n;
    while (good && text.size() < limit && (n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0) good = false;
        else text.append(buffer, size_t(n));
    }
    close(fd);
    // Whole blocks may overshoot: limit 5000 takes 4096 + 4096, then is cut.
    if (text.size() > limit) text.resize(limit);
    if (!good) text.clear();
    return good;
}

bool ReplaceHostFile(const std::string& path, const std::string& text, unsigned mode) {
    std::string temporary = path + ".new-" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
    if (fd < 0) return false;
    // A short write counts as failure; fsync precedes the rename, so the name never moves to
    // uncommitted data.
    bool good = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
    good = close(fd) == 0 && good;
    if (!good || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
