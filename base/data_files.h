// The one way to a data file: a plain name in the program's directory, opened again while
// another station holds it.
#pragma once
#include <cstdint>
#include <string>

// Opens ProgramDir + name with DOS access mode 0, 1 or 2, repeating the open while it
// fails with error 162; a handle, or -1 (DosLastError() tells why).
int OpenRetrying(const std::string& name, uint8_t mode);
// The same for a create (or truncate) of ProgramDir + name.
int CreateRetrying(const std::string& name);
// True for a name that stays inside the program's directory: not empty, no '/', '\\' or
// ':', not "." or "..", no control characters.
bool IsPlainFileName(const std::string& name);
// Replaces the file ProgramDir + name with length bytes of data: written to a new file
// beside it and renamed over it, so that a failed write leaves the old file as it was.
// True only when all of it is in place.
bool ReplaceDataFile(const std::string& name, const void* data, uint32_t length);
