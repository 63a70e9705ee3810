// DOS files on the host: code-page names, case-blind lookup, and the network sharing of
// DOS (readers share, a writer excludes) made of whole-file fcntl locks; new and
// temporary files, renames that keep a file's rights and survive a power cut; the
// program's path, date and time, the remote-drive test and function 09h.
#include "platform/pc/dos.h"
#include "host_texts.h"
#include "platform/host/host_text.h"
#include "platform/internal.h"
#include "platform/pc/codepage.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t DosErrorTooManyOpen = 4;
constexpr uint16_t DosErrorInvalidHandle = 6;
constexpr uint16_t DosErrorReadFault = 100;
constexpr int FirstHandle = 5;             // 0-4 are the standard devices under DOS
constexpr int MaxHandles = 64;
constexpr uint32_t SharingPauseUs = 5000;  // a conflicting open waits this long before failing
constexpr long FuseSuperMagic = 0x65735546;   // the f_type of every FUSE file system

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
    bool committed = false;          // nothing written since the last commit that held
    bool created = false;            // by DosCreate: settled at the close even if unwritten
    int file = -1;                   // index into Files
    std::string host;                // the host path it was opened by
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
    case EEXIST: return DosErrorFileExists;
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

// DOS wildcards over folded names: "*" any run of characters, "?" any one.
bool WildcardMatch(const std::u32string& pattern, const std::u32string& name) {
    size_t p = 0, n = 0, star = std::u32string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

uint32_t FileDelayUs = 0;

// A slow disk or share, for the stress tests: every open, read and write waits first.
void SlowFileAccess() {
    PlatformProgramActed();
    if (FileDelayUs) usleep(useconds_t(FileDelayUs));
}

// Faults for the tests: the FaultAt-th call from the moment they were set that changes a
// file or a directory fails with FaultError, or the process is killed there when that is 0.
uint32_t FileChanges = 0;
uint32_t FaultAt = 0;
int FaultError = 0;

// Every call that changes a file or a directory asks here first; false (errno set) when a
// test's fault strikes it.
bool FileChangeAllowed() {
    ++FileChanges;
    if (FaultAt == 0 || FileChanges != FaultAt) return true;
    if (FaultError == 0) kill(getpid(), SIGKILL);
    errno = FaultError;
    return false;
}

// An error of fsync or close that means written data may not be on the disk; the others
// say only that this file system offers no such commit (or that the call was interrupted,
// which loses nothing).
bool DataMayBeLost(int err) { return err != EINVAL && err != ENOTSUP && err != EOPNOTSUPP && err != EINTR; }

// fsync, false only where written data may really be lost.
bool CommitDescriptor(int fd) {
    if (!FileChangeAllowed()) return !DataMayBeLost(errno);
    return fsync(fd) == 0 || !DataMayBeLost(errno);
}

// The owner and group as far as this user may give them (all of it for root, the group for
// a member of it), then the permission bits. Each step is as far as the file system goes:
// a share without owners or bits keeps its own, and the file is replaced all the same.
// Given through the descriptor, never by name: a name in a shared directory may have been
// changed into a link since.
void KeepRights(int fd, const struct stat& old, bool ownFiles) {
    if (FileChangeAllowed() && fchown(fd, old.st_uid, old.st_gid) != 0 && FileChangeAllowed() &&
        fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither is allowed: the new file is this user's.
    }
    mode_t mode = old.st_mode & 07777;
    if (ownFiles) mode &= ~mode_t(S_IWGRP | S_IWOTH);
    if (FileChangeAllowed() && fchmod(fd, mode) != 0) {
        // No permission bits here.
    }
}

bool OwnFiles = false;   // DosSetOwnFiles

std::string DirectoryOf(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? "./" : host.substr(0, slash + 1);
}

// A new file is for everyone who may use its directory: the directory's group, read and
// write for whom the directory lets read and write (a 2775 directory gives 664, a private
// 700 one 600), whatever the umask. A user's own file is written by him alone.
void GiveDirectoryRights(int fd, const std::string& host) {
    struct stat dir;
    if (stat(DirectoryOf(host).c_str(), &dir) != 0) return;
    if (fchown(fd, uid_t(-1), dir.st_gid) != 0) {
        // Not a member of the directory's group: the file keeps this user's.
    }
    mode_t shared =
        dir.st_mode & (OwnFiles ? mode_t(S_IRGRP | S_IROTH) : mode_t(S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
    if (fchmod(fd, S_IRUSR | S_IWUSR | shared) != 0) {
        // No permission bits here.
    }
}

// Whoever may write a shared directory may plant a link in it, so a link there is followed
// only when it belongs to this user, or to the directory's owner in a directory that nobody
// else may write (the kernel's rule for sticky directories, here for every directory).
bool IsTrustedLink(const struct stat& link, const struct stat& dir) {
    if (link.st_uid == geteuid()) return true;
    return link.st_uid == dir.st_uid && !(dir.st_mode & (S_IWGRP | S_IWOTH));
}

// Where the symbolic link host leads, read from the very link whose owner was checked (a
// link swapped in after the check is never read); false for a link not to be followed. A
// relative target is taken from the link's directory.
bool TrustedLinkTarget(const std::string& host, std::string& target) {
#ifdef O_PATH
    int lfd = open(host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (lfd < 0) return false;
    struct stat link, dir;
    char buffer[PATH_MAX];
    ssize_t n = -1;
    if (fstat(lfd, &link) == 0 && S_ISLNK(link.st_mode) && stat(DirectoryOf(host).c_str(), &dir) == 0 &&
        IsTrustedLink(link, dir))
        n = readlinkat(lfd, "", buffer, sizeof buffer);
    close(lfd);
    if (n <= 0 || size_t(n) >= sizeof buffer) return false;
    target.assign(buffer, size_t(n));
    if (target[0] != '/') target = DirectoryOf(host) + target;
    return true;
#else
    (void)host;
    (void)target;
    return false;
#endif
}

// open() of a data file: a symbolic link in the last place is followed only where it is
// trusted, and refused as access denied elsewhere; created tells whether this call made the
// file in the directory itself (not at the far end of a link).
// Whether an exclusive create just failed because the name is taken (errno then EEXIST,
// else as it was). sshfs cannot say so: a name that another machine made after this one
// looked comes back as a generic failure.
bool NameTaken(const std::string& host) {
    if (errno == EEXIST) return true;
    int error = errno;
    struct stat st;
    if (lstat(host.c_str(), &st) == 0) return errno = EEXIST, true;
    errno = error;
    return false;
}

int OpenDataFile(const std::string& host, int flags, bool& created) {
    created = false;
    const bool create = flags & O_CREAT, exclusive = flags & O_EXCL;
    int fd = -1;
    if (create && !exclusive) {
        // Made here, or else opened as the file (or link) that is there.
        fd = open(host.c_str(), flags | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (!NameTaken(host)) return -1;
        flags &= ~O_CREAT;
    }
    fd = open(host.c_str(), flags | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        created = exclusive;
        return fd;
    }
    if (exclusive && NameTaken(host)) return -1;
    if (errno != ELOOP) return -1;
    std::string target;
    if (!TrustedLinkTarget(host, target)) {
        errno = EACCES;
        return -1;
    }
    // The link's owner chose where it leads; there his own rights and umask apply.
    return open(target.c_str(), flags | (create ? O_CREAT : 0), 0666);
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

enum class OpenKind { Existing, Create, CreateNew };

// Whether the name no longer leads to the file opened as st.
bool IsReplaced(const std::string& host, const struct stat& st) {
    struct stat now;
    return stat(host.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino;
}

// Whether a file this process has just made and locked was deleted in between: a clean-up
// of leftovers takes the lock before it deletes, so once the lock is ours the file either
// still has its name or has lost it for good.
bool IsUnlinked(int fd) {
    struct stat st;
    return fstat(fd, &st) != 0 || st.st_nlink == 0;
}

// Opens the host file and takes the lock the mode needs. A create truncates after the
// lock is held, never before. Nothing but a regular file is opened, and the open itself
// never waits: O_NONBLOCK lets a pipe without a writer or a device answer at once.
int OpenLocked(const std::string& path, uint8_t mode, OpenKind kind) {
    AdoptProcess();
    SlowFileAccess();
    int slot = -1;
    for (int i = 0; i < MaxHandles; ++i)
        if (!Handles[i].used) { slot = i; break; }
    if (slot < 0) return Fail(DosErrorTooManyOpen), -1;

    std::string host = HostPath(path);
    int flags = mode == 0 ? O_RDONLY : mode == 2 ? O_RDWR : O_WRONLY;
    if (mode == DosModeAppend) flags |= O_APPEND;
    if (kind == OpenKind::Create) flags |= O_CREAT;
    // A new file is made only where no name is, a link's name too.
    if (kind == OpenKind::CreateNew) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    int fd = -1;
    struct stat known;
    if (mode != 0 && kind != OpenKind::CreateNew && stat(host.c_str(), &known) == 0) {
        int pf = FindFile(known.st_dev, known.st_ino);
        if (pf >= 0 && Files[size_t(pf)].spare >= 0 && Files[size_t(pf)].spareMode == mode) {
            fd = Files[size_t(pf)].spare;     // already among the file's descriptors
            Files[size_t(pf)].spare = -1;
        }
    }
    bool reused = fd >= 0;
    bool created = false;
    if (!reused && (!(flags & O_CREAT) || FileChangeAllowed()))
        fd = OpenDataFile(host, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, created);
    if (fd < 0) return Fail(OpenErrorCode(errno)), -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Fail(DosErrorAccessDenied), -1;
    }
    // Reads and writes of a regular file wait for the disk, as they did under DOS.
    if (!reused) {
        int fl = fcntl(fd, F_GETFL) & ~O_NONBLOCK;
        // An append passes the host's page cache by where the file system lets it: FUSE
        // (sshfs) sends a cached write as one request per 4 KiB page of the size it last
        // saw, and two pieces appended apart let another machine's record in between.
        if (mode != DosModeAppend || fcntl(fd, F_SETFL, fl | O_DIRECT) != 0) fcntl(fd, F_SETFL, fl);
    }
    if (created) GiveDirectoryRights(fd, host);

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
        // The station that held the lock may have put a new file in this one's place (a
        // file rewritten whole): then the name leads to that one, which is opened instead.
        if (kind != OpenKind::CreateNew && IsReplaced(host, st)) {
            close(fd);
            return Fail(DosErrorSharing), -1;
        }
        fi = NewFileSlot();
        OpenFile& f = Files[size_t(fi)];
        f = OpenFile{};
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.lock = need;
        f.fds.push_back(fd);
    }
    if (kind == OpenKind::Create && (!FileChangeAllowed() || ftruncate(fd, 0) != 0)) {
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
    Handles[slot] = Handle{true, fd, mode, false, false, kind != OpenKind::Existing, fi, host};
    LastError = 0;
    return FirstHandle + slot;
}

// Whether the descriptor wrote past the page cache and now no longer does.
bool DropDirect(int fd) {
    int fl = fcntl(fd, F_GETFL);
    return fl >= 0 && (fl & O_DIRECT) && fcntl(fd, F_SETFL, fl & ~O_DIRECT) == 0;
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

void PlatformSetFileDelay(uint32_t microseconds) { FileDelayUs = microseconds; }

void PlatformSetFileFault(uint32_t call, int error) {
    FileChanges = 0;
    FaultAt = call;
    FaultError = error;
}

uint32_t PlatformFileChanges() { return FileChanges; }

void DosSetOwnFiles(bool own) { OwnFiles = own; }

bool DosOwnsRealPlace(const std::string& path) {
    uid_t uid = getuid();
    if (uid == 0) return true;
    // The directory the file really lies in, links resolved; the directory named when there
    // is no such file.
    std::string host = HostPath(path);
    char* real = realpath(host.c_str(), nullptr);
    std::string dir = real ? DirectoryOf(real) : DirectoryOf(host);
    std::free(real);
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && st.st_uid == uid;
}

uint16_t DosLastError() { return LastError; }

int DosOpen(const std::string& path, uint8_t mode) {
    if (mode > DosModeAppend) return Fail(DosErrorAccessDenied), -1;
    return OpenLocked(path, mode, OpenKind::Existing);
}

int DosCreate(const std::string& path) { return OpenLocked(path, 1, OpenKind::Create); }

int DosCreateNew(const std::string& path) { return OpenLocked(path, 1, OpenKind::CreateNew); }

int DosCreateTemporary(const std::string& prefix, std::string& path) {
    // Random: nobody can make a station's saves fail by making the names it would take
    // first. A name that is taken (by chance, or by somebody who tried) costs one more try.
    for (int attempt = 0; attempt < 5; ++attempt) {
        uint8_t random[TemporaryTagLength / 2];
        if (getentropy(random, sizeof random) != 0) return Fail(DosErrorAccessDenied), -1;
        path = prefix;
        for (uint8_t r : random) path += "0123456789abcdef"[r >> 4], path += "0123456789abcdef"[r & 15];
        int handle = OpenLocked(path, 1, OpenKind::CreateNew);
        if (handle < 0) {
            if (LastError == DosErrorFileExists || LastError == DosErrorSharing) continue;
            return -1;
        }
        // A clean-up of leftovers may have taken this name away between its creation and
        // the lock: then the file is gone, and another name is taken.
        if (!IsUnlinked(Handles[handle - FirstHandle].fd)) return handle;
        DosClose(handle);
    }
    return Fail(DosErrorAccessDenied), -1;
}

int32_t DosRead(int handle, void* buffer, uint32_t count) {
    Handle* h = Lookup(handle);
    if (!h) return -1;
    if (h->mode == 1 || h->mode == DosModeAppend) return Fail(DosErrorAccessDenied), -1;
    SlowFileAccess();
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
    SlowFileAccess();
    h->written = true;
    h->committed = false;
    LastError = 0;
    if (count == 0) {
        off_t here = lseek(h->fd, 0, SEEK_CUR);
        if (here < 0 || !FileChangeAllowed() || ftruncate(h->fd, here) != 0)
            return Fail(DosErrorDiskFull), -1;
        return 0;
    }
    uint32_t done = 0;
    while (done < count) {
        ssize_t n =
            FileChangeAllowed() ? write(h->fd, static_cast<const char*>(buffer) + done, count - done) : -1;
        if (n < 0 && errno == EINTR) continue;
        // A local disk takes direct writes only in whole blocks: then through the cache.
        if (n < 0 && errno == EINVAL && DropDirect(h->fd)) continue;
        if (n <= 0) {
            LastError = DosErrorDiskFull;
            break;
        }
        done += uint32_t(n);
    }
    return int32_t(done);
}

bool DosSeek(int handle, uint64_t position) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    if (position > uint64_t(INT64_MAX) || lseek(h->fd, off_t(position), SEEK_SET) < 0)
        return Fail(DosErrorReadFault);
    LastError = 0;
    return true;
}

int64_t DosFileSize(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return -1;
    struct stat st;
    if (fstat(h->fd, &st) != 0) return Fail(DosErrorReadFault), -1;
    LastError = 0;
    return int64_t(st.st_size);
}

bool DosLockReachesEveryStation(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    struct statfs fs;
    LastError = 0;
    return fstatfs(h->fd, &fs) == 0 && long(fs.f_type) != FuseSuperMagic;
}

bool DosCommit(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    if (!CommitDescriptor(h->fd)) return Fail(DosErrorDiskFull);
    // What is on the disk now cannot be lost by the close any more.
    h->committed = true;
    LastError = 0;
    return true;
}

bool DosClose(int handle) {
    Handle* h = Lookup(handle);
    if (!h) return false;
    bool ok = true;
    LastError = 0;
    bool pending = h->written && !h->committed;
    if (pending && !CommitDescriptor(h->fd)) {
        LastError = DosErrorDiskFull;
        ok = false;
    }
    OpenFile& f = Files[size_t(h->file)];
    f.handles--;
    if (h->mode != 0) f.writers--;
    if (f.handles == 0) {
        // The last handle: every descriptor goes, and with them the lock.
        for (int d : f.fds) {
            if (close(d) != 0 && DataMayBeLost(errno) && d == h->fd && pending) {
                LastError = DosErrorDiskFull;
                ok = false;
            }
        }
        f = OpenFile{};
    } else if (f.writers == 0 && f.lock == F_WRLCK) {
        // Only readers remain: let other readers in again, through a readable descriptor.
        for (size_t i = 0; i < size_t(MaxHandles); ++i) {
            const Handle& o = Handles[i];
            if (o.used && o.file == h->file && &o != h && (o.mode == 0 || o.mode == 2)) {
                if (SetLock(o.fd, F_RDLCK)) f.lock = F_RDLCK;
                break;
            }
        }
    }
    bool settled = h->written || h->created;
    std::string host = std::move(h->host);
    *h = Handle{};
    if (settled) BackendFileSettled(host);
    return ok;
}

namespace {

// The new name must survive a power cut as well as the new contents did: the directory
// that holds to is committed; false where that failed (the file is there under its new
// name, but may not be after a crash).
bool CommitDirectoryOf(const std::string& to) {
    int dfd = open(DirectoryOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return true;   // nothing to commit it through
    bool committed = CommitDescriptor(dfd);
    close(dfd);
    return committed;
}

bool IsUnsupported(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

bool Renamed(const std::string& from, const std::string& to) {
    if (!CommitDirectoryOf(to)) return Fail(DosErrorDiskFull);
    LastError = 0;
    BackendFileSettled(from);
    BackendFileSettled(to);
    return true;
}

}   // namespace

bool DosRename(const std::string& source, const std::string& target) {
    std::string from = HostPath(source), to = HostPath(target);
    // Only a regular file is replaced, or the file a trusted link leads to (the link is
    // written through); an untrusted link, a directory or a device stays as it is.
    struct stat there;
    if (lstat(to.c_str(), &there) == 0) {
        if (S_ISLNK(there.st_mode)) {
            std::string far;
            if (!TrustedLinkTarget(to, far)) return Fail(DosErrorAccessDenied);
            char* real = realpath(far.c_str(), nullptr);
            to = real ? std::string(real) : far;
            std::free(real);
            if (lstat(to.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return Fail(DosErrorAccessDenied);
        } else if (!S_ISREG(there.st_mode)) {
            return Fail(DosErrorAccessDenied);
        }
    }
    // A shared file stays shared; a user's own file stays his alone. The rights go through
    // the descriptor the writer holds (or one opened without following a link).
    struct stat old;
    if (stat(to.c_str(), &old) == 0) {
        int fd = -1;
        bool borrowed = false;
        for (const Handle& h : Handles)
            if (h.used && h.host == from && h.mode != 0) {
                fd = h.fd;
                borrowed = true;
                break;
            }
        if (fd < 0) fd = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            KeepRights(fd, old, OwnFiles);
            if (!borrowed) close(fd);
        }
    }
    if (!FileChangeAllowed() || rename(from.c_str(), to.c_str()) != 0) return Fail(OpenErrorCode(errno));
    return Renamed(from, to);
}

bool DosRenameNew(const std::string& source, const std::string& target) {
    std::string from = HostPath(source), to = HostPath(target);
    if (!FileChangeAllowed()) return Fail(OpenErrorCode(errno));
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Renamed(from, to);
    if (!IsUnsupported(errno)) return Fail(OpenErrorCode(errno));
#endif
    // A file system without that kind of rename: a second name, which is never made over
    // an existing one, then the first name goes.
    if (link(from.c_str(), to.c_str()) == 0) {
        if (FileChangeAllowed()) unlink(from.c_str());
        return Renamed(from, to);
    }
    // EMLINK cannot mean too many links for a file just made: it is the browser's "none".
    if (!IsUnsupported(errno) && errno != EPERM && errno != EMLINK) return Fail(OpenErrorCode(errno));
    // Nor hard links (a share of another system, the browser's files): a rename where no
    // file is; two stations making the same new file at one instant may then meet.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return Fail(DosErrorFileExists);
    if (!FileChangeAllowed() || rename(from.c_str(), to.c_str()) != 0) return Fail(OpenErrorCode(errno));
    return Renamed(from, to);
}

bool DosDelete(const std::string& path) {
    std::string host = HostPath(path);
    // Only regular files go: a link, a directory or a device is not the program's.
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Fail(DosErrorAccessDenied);
    if (!FileChangeAllowed() || unlink(host.c_str()) != 0) return Fail(OpenErrorCode(errno));
    LastError = 0;
    BackendFileSettled(host);
    return true;
}

std::vector<std::string> DosFindFiles(const std::string& pattern) {
    std::vector<std::string> names;
    size_t slash = pattern.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::u32string want, have;
    if (!FoldName(CodePageToUtf8(pattern.substr(dir.size())), want)) return names;
    std::string hostDir = dir.empty() ? "." : HostPath(dir);
    DIR* d = opendir(hostDir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string name;
        if (!FoldName(e->d_name, have) || !WildcardMatch(want, have) || !Utf8ToCodePage(e->d_name, name)) continue;
        struct stat st;
        if (lstat((hostDir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(d);
    return names;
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

void DosReportUnwritten(const std::string& path) {
    std::string host = HostPath(path);
    std::string dir = DirectoryOf(host);
    const char* text = LastError == DosErrorSharing ? HostFileHeld : HostFileUnwritable;
    HostSay(FillText(text, {{"file", host.substr(dir.size())}, {"dir", dir}}));
}

void DosReportMissingFile(const std::string& path) {
    std::string host = HostPath(path);
    size_t slash = host.rfind('/');
    std::string dir = slash == std::string::npos ? "./" : host.substr(0, slash + 1);
    HostSay(FillText(HostMissingFile, {{"file", host.substr(dir.size())}, {"dir", dir}}));
}
