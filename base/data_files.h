// The one way to a data file: a plain name in the program's directory, opened again while
// another station holds it.
#pragma once
#include <cstdint>
#include <string>

// How long an open waits for another station to let a file go (3 s: some 600 opens, the
// platform pausing 5 ms after each refusal); then it fails with error 162.
constexpr uint32_t SharingWaitMs = 3000;

// Opens ProgramDir + name with DOS access mode 0, 1, 2 or DosModeAppend, repeating the
// open while it fails with error 162, for SharingWaitMs at most; a handle, or -1
// (DosLastError() tells why).
int OpenRetrying(const std::string& name, uint8_t mode);
// The same for a create (or truncate) of ProgramDir + name.
int CreateRetrying(const std::string& name);
// Opens ProgramDir + name in mode, making it first (empty) when it is not there: a file that
// several stations may create at the same moment is never emptied by one of them.
int OpenCreatingNew(const std::string& name, uint8_t mode);
// True for a name that stays inside the program's directory: not empty, no '/', '\\' or
// ':', not "." or "..", no control characters.
bool IsPlainFileName(const std::string& name);
// Replaces the file ProgramDir + name with length bytes of data: written to a new file
// beside it under a random name (name.$ and 16 hex digits), committed and renamed over it
// (the old file's permission bits kept, a symbolic link written through, the directory
// committed), so that a failed or killed write leaves the old file as it was. Leftovers of
// a killed run (regular files of that name pattern) are removed first. A file of up to 512
// bytes whose directory refuses the new file is written over in place, in one write. True
// only when all of it is in place and committed; false never when the old file is not
// what is there, but for a directory that could not be committed after the rename (the
// new contents are then in place but may not survive a power cut).
bool ReplaceDataFile(const std::string& name, const void* data, uint32_t length);
// The same writer for a file that is not there yet: the new file gets the name only when
// no file has it by then (false, and nothing changed, when one has).
bool CreateDataFile(const std::string& name, const void* data, uint32_t length);
// The same for a file of one user alone (his saved games on a share): the new file is
// writable by him only, whatever rights the old one had.
bool ReplaceOwnDataFile(const std::string& name, const void* data, uint32_t length);
