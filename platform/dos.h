// DOS services: files with network sharing, the program's own path, date and time,
// the remote-drive test and the string output of function 09h.
//
// Paths are byte strings: the part that equals DosProgramDir() is the host's own
// spelling, the rest is in the font's code page. A name that does not exist as
// spelled is looked up without regard to case, as DOS did.
#pragma once
#include <cstdint>
#include <string>

// DOS error codes the program looks at.
constexpr uint16_t DosErrorFileNotFound = 2;
constexpr uint16_t DosErrorPathNotFound = 3;
constexpr uint16_t DosErrorAccessDenied = 5;
constexpr uint16_t DosErrorDiskFull = 101;      // the run time's "disk write error"
constexpr uint16_t DosErrorSharing = 162;       // a file locked by another station

// The error of the last failing call (0 after a success).
uint16_t DosLastError();

// Opens an existing file: mode 0 read, 1 write, 2 read and write. Readers share; a write
// or read-write open excludes every other process (error 162 while another holds it).
// A process's own opens never conflict with each other. Returns a handle, or -1.
int DosOpen(const std::string& path, uint8_t mode);
// Creates or truncates a file for writing (exclusive as mode 1). Returns a handle, or -1.
int DosCreate(const std::string& path);
// Reads up to count bytes; returns the number read, or -1.
int32_t DosRead(int handle, void* buffer, uint32_t count);
// Writes count bytes; returns the number written (less than count on a full disk), or -1.
int32_t DosWrite(int handle, const void* buffer, uint32_t count);
bool DosSeek(int handle, uint32_t position);
int32_t DosFileSize(int handle);
// Flushes the file to stable storage before closing; false when a write was lost.
bool DosClose(int handle);
// Replaces target by source in one step (for files rewritten whole).
bool DosRename(const std::string& source, const std::string& target);
bool DosDelete(const std::string& path);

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
