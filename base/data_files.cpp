// Opening the data files beside the program, as every station on a share must.
#include "base/data_files.h"

#include "base/program_values.h"
#include "platform/dos.h"

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

int OpenRetrying(const std::string& name, uint8_t mode) {
    // Names come from the texts, from files and from the user: none may lead out of the
    // program's directory.
    if (!IsPlainFileName(name)) return -1;
    // A file locked by another station fails with 162 until it is let go; the platform
    // pauses a little on each such failure, so the retry does not burn the processor.
    for (;;) {
        int handle = DosOpen(ProgramDir + name, mode);
        if (handle >= 0 || DosLastError() != DosErrorSharing) return handle;
    }
}

int CreateRetrying(const std::string& name) {
    if (!IsPlainFileName(name)) return -1;
    for (;;) {
        int handle = DosCreate(ProgramDir + name);
        if (handle >= 0 || DosLastError() != DosErrorSharing) return handle;
    }
}

namespace {
// The new contents are written beside the old file first, under the same stem.
std::string TemporaryName(const std::string& name) {
    size_t dot = name.find('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".$$$";
}
} // namespace

bool ReplaceDataFile(const std::string& name, const void* data, uint32_t length) {
    if (!IsPlainFileName(name)) return false;
    const std::string temporary = TemporaryName(name);
    int file = CreateRetrying(temporary);
    if (file < 0) return false;
    bool written = DosWrite(file, data, length) == int32_t(length);
    bool closed = DosClose(file);
    if (written && closed && DosRename(ProgramDir + temporary, ProgramDir + name)) return true;
    DosDelete(ProgramDir + temporary);
    return false;
}
