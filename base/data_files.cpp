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
