// DOS files on the host: code-page names, case-blind lookup, and the network sharing of
// DOS (readers share, a writer excludes) made of whole-file fcntl locks; the program's
// path, date and time, the remote-drive test and function 09h.
#include "platform/dos.h"
#include "platform/codepage.h"
#include "platform/host_text.h"
#include "platform/internal.h"
#include "host_texts.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t DosErrorTooManyOpen = 4;
constexpr uint16_t DosErrorInvalidHandle = 6;
constexpr uint16_t DosErrorReadFault = 100;
constexpr int FirstHandle = 5;             // 0-4 are the standard devices under DOS
constexpr int MaxHandles = 64;
constexpr uint32_t SharingPauseUs = 5000;  // a conflicting open waits this long before failing

// One file (st_dev, st_ino) this process has open. POSIX locks belong to the process and
// vanish when ANY descriptor of the file is closed, so every descriptor of the file stays
// open until its last handle goes; the lock is the strongest any open handle needs.
struct OpenFile {
    dev_t dev = 0;
    ino_t ino = 0;
    int handles = 0;
    int writers = 0;                 // handles of mode 1 or 2
    short lock = F_UNLCK;            // what the process holds now
    std::vector<int> fds;            // every descriptor opened on it, closed together
    // A descriptor parked by an upgrade that another process refused, and its mode: the
    // retry takes it again rather than parking one more on every attempt.
    int spare = -1;
    uint8_t spareMode = 0;
};

struct Handle {
    bool used = false;
    int fd = -1;
    uint8_t mode = 0;
    bool written = false;
    int file = -1;                   // index into Files
};

uint16_t LastError = 0;
Handle Handles[MaxHandles];
std::vector<OpenFile> Files;
pid_t TableOwner = 0;

// A forked child inherits the tables but none of the locks: it starts with its own.
void AdoptProcess() {
    pid_t self = getpid();
    if (self == TableOwner) return;
    TableOwner = self;
    Files.clear();
    for (Handle& h : Handles) h = Handle{};
}

bool Fail(uint16_t code) {
    LastError = code;
    return false;
}

uint16_t OpenErrorCode(int err) {
    switch (err) {
    case ENOENT: return DosErrorFileNotFound;
    case ENOTDIR: return DosErrorPathNotFound;
    case EMFILE: case ENFILE: return DosErrorTooManyOpen;
    case ENOSPC: case EDQUOT: return DosErrorDiskFull;
    default: return DosErrorAccessDenied;
    }
}

// Case folding over the code page: ASCII and the accented letters (through Unicode).
char32_t LowerUnicode(char32_t u) {
    if (u >= U'A' && u <= U'Z') return u + 32;
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 32;
    if (u >= 0x100 && u <= 0x17F) {
        bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        bool isUpper = oddUpper ? (u & 1) : !(u & 1);
        if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return u;
        return isUpper ? u + 1 : u;
    }
    return u;
}

// A UTF-8 name folded for comparison; false when it is not a code-page name.
bool FoldName(const std::string& utf8, std::u32string& folded) {
    folded.clear();
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u;
        if (!DecodeUtf8(utf8, i, u)) return false;
        folded += LowerUnicode(u);
    }
    return true;
}

// The host path of a DOS path: the program directory's own spelling, the rest from the
// code page; the last part matched without regard to case when it is not there as spelled.
std::string HostPath(const std::string& path) {
    std::string dir = DosProgramDir();
    std::string host;
    if (!dir.empty() && path.compare(0, dir.size(), dir) == 0)
        host = dir + CodePageToUtf8(path.substr(dir.size()));
    else
        host = CodePageToUtf8(path);
    struct stat st;
    if (lstat(host.c_str(), &st) == 0) return host;
    size_t slash = host.rfind('/');
    std::string parent = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    std::u32string want, have;
    if (name.empty() || !FoldName(name, want)) return host;
    DIR* d = opendir(parent.c_str());
    if (!d) return host;
    std::string found;
    while (dirent* e = readdir(d)) {
        if (FoldName(e->d_name, have) && have == want) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    if (found.empty()) return host;
    return (slash == std::string::npos ? std::string() : parent) + found;
}

int FindFile(dev_t dev, ino_t ino) {
    for (size_t i = 0; i < Files.size(); ++i)
        if (Files[i].handles > 0 && Files[i].dev == dev && Files[i].ino == ino) return int(i);
    return -1;
}

int NewFileSlot() {
    for (size_t i = 0; i < Files.size(); ++i)
        if (Files[i].handles == 0) return int(i);
    Files.emplace_back();
    return int(Files.size() - 1);
}

// Another process holds a conflicting lock (as opposed to a file system without locks,
// where files are simply not shared-protected).
bool IsLockConflict(int err) { return err == EACCES || err == EAGAIN; }

bool SetLock(int fd, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;                    // the whole file, however long it grows
    while (fcntl(fd, F_SETLK, &fl) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

uint64_t HostMonotonicUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// Another station holds the file: pause (keeping the window alive) so that a caller
// retrying at once does not burn a core, then report the sharing error.
void SharingPause() {
    uint64_t start = HostMonotonicUs();
    PlatformClockSleepUntil(PlatformNowUs() + SharingPauseUs);
    uint64_t spent = HostMonotonicUs() - start;
    if (spent < SharingPauseUs) usleep(useconds_t(SharingPauseUs - spent));
    LastError = DosErrorSharing;
}

// Opens the host file with the flags and takes the lock the mode needs. create truncates
// after the lock is held, never before.
int OpenLocked(const std::string& path, uint8_t mode, bool create) {
    AdoptProcess();
    int slot = -1;
    for (int i = 0; i < MaxHandles; ++i)
        if (!Handles[i].used) { slot = i; break; }
    if (slot < 0) return Fail(DosErrorTooManyOpen), -1;

    std::string host = HostPath(path);
    int flags = mode == 0 ? O_RDONLY : mode == 1 ? O_WRONLY : O_RDWR;
    if (create) flags |= O_CREAT;
    int fd = -1;
    struct stat known;
    if (mode != 0 && stat(host.c_str(), &known) == 0) {
        int pf = FindFile(known.st_dev, known.st_ino);
        if (pf >= 0 && Files[size_t(pf)].spare >= 0 && Files[size_t(pf)].spareMode == mode) {
            fd = Files[size_t(pf)].spare;     // already among the file's descriptors
            Files[size_t(pf)].spare = -1;
        }
    }
    bool reused = fd >= 0;
    if (!reused) fd = open(host.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(OpenErrorCode(errno)), -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return Fail(DosErrorAccessDenied), -1;
    }

    int fi = FindFile(st.st_dev, st.st_ino);
    bool writer = mode != 0;
    short need = writer ? F_WRLCK : F_RDLCK;
    if (fi >= 0) {
        OpenFile& f = Files[size_t(fi)];
        // Closing this descriptor would drop the locks the other handles rely on.
        if (!reused) f.fds.push_back(fd);
        if (need == F_WRLCK && f.lock != F_WRLCK) {
            // A failed upgrade leaves the read lock as it was.
            if (!SetLock(fd, F_WRLCK) && IsLockConflict(errno)) {
                f.spare = fd;
                f.spareMode = mode;
                SharingPause();
                return -1;
            }
            f.lock = F_WRLCK;
        }
    } else {
        if (!SetLock(fd, need) && IsLockConflict(errno)) {
            close(fd);
            SharingPause();
            return -1;
        }
        fi = NewFileSlot();
        OpenFile& f = Files[size_t(fi)];
        f = OpenFile{};
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.lock = need;
        f.fds.push_back(fd);
    }
    if (create && ftruncate(fd, 0) != 0) {
        LastError = OpenErrorCode(errno);
        // The descriptor stays parked with the file; with no other handle, release all.
        if (Files[size_t(fi)].handles == 0) {
            for (int d : Files[size_t(fi)].fds) close(d);
            Files[size_t(fi)] = OpenFile{};
        }
        return -1;
    }
    OpenFile& f = Files[size_t(fi)];
    f.handles++;
    if (writer) f.writers++;
    Handles[slot] = Handle{true, fd, mode, false, fi};
    LastError = 0;
    return FirstHandle + slot;
}

Handle* Lookup(int handle) {
    AdoptProcess();
    int i = handle - FirstHandle;
    if (i < 0 || i >= MaxHandles || !Handles[i].used) {
        LastError = DosErrorInvalidHandle;
        return nullptr;
    }
    return &Handles[i];
}

} // namespace

uint16_t DosLastError() { return LastError; }

int DosOpen(const std::string& path, uint8_t mode) {
    if (mode > 2) return Fail(DosErrorAccessDenied), -1;
    return OpenLocked(path, mode, false);
}

int DosCreate(const std::string& path) { return OpenLocked(path, 1, true); }

int32_t DosRead(int handle, void* buffer, uint32_t count) {
    Handle* h = Lookup(handle);
    if (!h) return -1;
    if (h->mode == 1) return Fail(DosErrorAccessDenied), -1;
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = read(h->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(DosErrorReadFault), -1;
        if (n == 0) break;
        done += uint32_t(n);
    }
    LastError = 0;
    return int32_t(done);
}

int32_t DosWrite(int handle, const void* buffer, uint32_t count) {
    Handle* h = Lookup(handle);
    if (!h) return -1;
    if (h->mode == 0) return Fail(DosErrorAccessDenied), -1;
    h->written = true;
    uint32_t done = 0;
    LastError = 0;
    while (done < count) {
        ssize_t n = write(h->fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            LastError = DosErrorDiskFull;
            break;
        }
        done += uint32_t(n);
    }
    return int32_t(done);
}

bool DosSeek(int handle, uint32_t position) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    if (lseek(h->fd, off_t(position), SEEK_SET) < 0) return Fail(DosErrorReadFault);
    LastError = 0;
    return true;
}

int32_t DosFileSize(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return -1;
    struct stat st;
    if (fstat(h->fd, &st) != 0) return Fail(DosErrorReadFault), -1;
    LastError = 0;
    return st.st_size > INT32_MAX ? INT32_MAX : int32_t(st.st_size);
}

bool DosClose(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    bool ok = true;
    LastError = 0;
    if (h->written && fsync(h->fd) != 0 && errno != EINVAL) {
        LastError = DosErrorDiskFull;
        ok = false;
    }
    OpenFile& f = Files[size_t(h->file)];
    f.handles--;
    if (h->mode != 0) f.writers--;
    if (f.handles == 0) {
        // The last handle: every descriptor goes, and with them the lock.
        for (int d : f.fds) {
            if (close(d) != 0 && errno != EINTR && d == h->fd && h->written) {
                LastError = DosErrorDiskFull;
                ok = false;
            }
        }
        f = OpenFile{};
    } else if (f.writers == 0 && f.lock == F_WRLCK) {
        // Only readers remain: let other readers in again, through a readable descriptor.
        for (size_t i = 0; i < size_t(MaxHandles); ++i) {
            const Handle& o = Handles[i];
            if (o.used && o.file == h->file && &o != h && o.mode != 1) {
                if (SetLock(o.fd, F_RDLCK)) f.lock = F_RDLCK;
                break;
            }
        }
    }
    *h = Handle{};
    return ok;
}

bool DosRename(const std::string& source, const std::string& target) {
    std::string from = HostPath(source), to = HostPath(target);
    if (rename(from.c_str(), to.c_str()) != 0) return Fail(OpenErrorCode(errno));
    LastError = 0;
    return true;
}

bool DosDelete(const std::string& path) {
    std::string host = HostPath(path);
    if (unlink(host.c_str()) != 0) return Fail(OpenErrorCode(errno));
    LastError = 0;
    return true;
}

std::string DosProgramPath() { return BackendProgramPath(); }

std::string DosProgramDir() {
    std::string path = BackendProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day) {
    int y, mo, d, h, mi, s, hs;
    PlatformWallClock(y, mo, d, h, mi, s, hs);
    year = uint16_t(y);
    month = uint8_t(mo);
    day = uint8_t(d);
}

void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second) {
    int y, mo, d, h, mi, s, hs;
    PlatformWallClock(y, mo, d, h, mi, s, hs);
    hour = uint8_t(h);
    minute = uint8_t(mi);
    second = uint8_t(s);
}

bool DosDriveAttributes(const std::string& path, uint16_t& attributes) {
    (void)path;   // every path of the program lives on the program's own drive
    attributes = BackendNetworkIdentity().remote ? 0x1000 : 0;
    return true;
}

void DosPrintString(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '$') break;
        // The controls DOS output acts on pass as themselves.
        if (c == '\r' || c == '\n' || c == '\t' || c == 7 || c == 8) out += char(c);
        else AppendUtf8(out, CodePageToUnicode(c));
    }
    BackendPrintText(out);
}

void DosReportMissingFile(const std::string& path) {
    std::string host = HostPath(path);
    size_t slash = host.rfind('/');
    std::string dir = slash == std::string::npos ? "./" : host.substr(0, slash + 1);
    HostSay(FillText(HostMissingFile, {{"file", host.substr(dir.size())}, {"dir", dir}}));
}
