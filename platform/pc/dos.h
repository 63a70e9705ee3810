// DOS services: files with network sharing, the program's own path, date and time,
// the remote-drive test and the string output of function 09h.
//
// Paths are byte strings: the part that equals DosProgramDir() is the host's own
// spelling, the rest is in the font's code page. A name that does not exist as
// spelled is looked up without regard to case, as DOS did.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DOS error codes the program looks at.
constexpr uint16_t DosErrorFileNotFound = 2;
constexpr uint16_t DosErrorPathNotFound = 3;
constexpr uint16_t DosErrorAccessDenied = 5;
constexpr uint16_t DosErrorFileExists = 80;     // a create-new of a name that is taken
constexpr uint16_t DosErrorDiskFull = 101;      // the run time's "disk write error"
constexpr uint16_t DosErrorSharing = 162;       // a file locked by another station

// The error of the last failing call (0 after a success).
uint16_t DosLastError();

// Open mode 3, beyond DOS's 0 to 2: write only, every write going to the file's end as it
// stands at that moment (the host's append mode), also where a share's locks do not reach
// the other stations but its appends reach the server; a short write (a record) reaches it
// in one piece, never split at the host's cache pages.
constexpr uint8_t DosModeAppend = 3;

// Opens an existing file: mode 0 read, 1 write, 2 read and write, DosModeAppend. Readers
// share; a writing open excludes every other process (error 162 while another holds it).
// A process's own opens never conflict with each other. Only a regular file opens, and
// an open never waits: a pipe, a device or a directory is refused as access denied.
// A symbolic link is followed only where it is trusted: it belongs to this user, or to
// the directory's owner in a directory that only he may write; any other link is refused
// as access denied, on every open, create and rename. Returns a handle, or -1.
int DosOpen(const std::string& path, uint8_t mode);
// A file this process makes takes its directory's group and the read and write bits the
// directory has for group and others, whatever the umask (a 2775 directory gives 664, a
// 700 one 600).
// Creates or truncates a file for writing (exclusive as mode 1). Returns a handle, or -1.
int DosCreate(const std::string& path);
// Function 5Bh: creates a file only when no file of that name exists (error 80 when one
// does), so that it never empties what another station wrote. Exclusive as mode 1.
int DosCreateNew(const std::string& path);
// Function 5Ah: creates a new file, exclusive as mode 1, named prefix followed by
// TemporaryTagLength random hex digits (0-9, a-f) that nobody can guess; never through a
// link or over any name that is there. path receives its full name.
constexpr size_t TemporaryTagLength = 16;
int DosCreateTemporary(const std::string& prefix, std::string& path);
// Reads up to count bytes; returns the number read, or -1.
int32_t DosRead(int handle, void* buffer, uint32_t count);
// Writes count bytes in one call; returns the number written (less than count on a full
// disk), or -1. A count of 0 makes the file end at the current position, cutting off what
// lies behind it (or extending it).
int32_t DosWrite(int handle, const void* buffer, uint32_t count);
// Positions and sizes in bytes, 64 bits wide.
bool DosSeek(int handle, uint64_t position);
int64_t DosFileSize(int handle);
// Whether the handle's lock keeps out every other station that may write the file. Not on
// a FUSE share (sshfs, the desktop's sftp:// folders): its locks hold within one mount, and
// the size one machine sees may be old or another machine's write half done.
bool DosLockReachesEveryStation(int handle);
// Function 68h: puts what was written on stable storage now; false when it may be lost
// (a file system that offers no commit is no failure).
bool DosCommit(int handle);
// Flushes what was written since the last commit to stable storage and closes; false when
// a write may be lost. After a commit that held, nothing the close meets can lose it.
bool DosClose(int handle);
// Replaces target by source in one step (for files rewritten whole; source may still be
// open). Source first takes the permission bits of the file it replaces (and its owner
// and group where that is allowed); a target that is a trusted symbolic link is replaced
// where the link leads; only a regular file is replaced; the directory is committed
// afterwards. False when the rename did not happen, or when the directory could not be
// committed (DosErrorDiskFull; the file then has its new name, which may not survive a
// power cut).
bool DosRename(const std::string& source, const std::string& target);
// The same for a target that must not exist: source gets the name only where no file has
// it (error 80 when one has, and nothing changes).
bool DosRenameNew(const std::string& source, const std::string& target);
// Deletes a regular file (never a link, a directory or a device).
bool DosDelete(const std::string& path);
// While set, the files this process makes, and those its renames put in place, are
// writable by their owner alone (a user's own saved games); otherwise as their directory
// lets (above).
void DosSetOwnFiles(bool own);
// Whether the user is root or owns the directory where the file really lies (symbolic
// links resolved; the directory of path when there is no such file): the place, not a
// link to it, gives a supervisor his rights.
bool DosOwnsRealPlace(const std::string& path);
// Functions 4Eh and 4Fh: the names (code page) of the regular files in the directory of
// pattern whose names match its last part, "*" any run of characters and "?" any one,
// without regard to case.
std::vector<std::string> DosFindFiles(const std::string& pattern);

// The full path of the program's own file, and its directory with a trailing '/'.
std::string DosProgramPath();
std::string DosProgramDir();

// Functions 2Ah and 2Ch.
void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day);
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second);

// Function 4409h for the drive holding path: the device attribute word (0x1000 for a
// remote drive, 0 for a local one); false when the drive is rejected.
bool DosDriveAttributes(const std::string& path, uint16_t& attributes);

// Function 09h: prints a string up to its '$' on the terminal (code page bytes).
void DosPrintString(const std::string& text);
// A line on the standard error naming a file the program could not open and the
// directory it looked in, both as the host spells them.
void DosReportMissingFile(const std::string& path);
// A line on the standard error saying that what the program meant to write into the file
// is lost: another station held it (the last error 162) or it may not be written.
void DosReportUnwritten(const std::string& path);
