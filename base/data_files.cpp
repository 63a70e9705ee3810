// Opening the data files beside the program, as every station on a share must.
#include "base/data_files.h"

#include "base/program_values.h"
#include "platform/pc/dos.h"
#include "platform/pc/timer.h"

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

namespace {

// Names come from the texts, from files and from the user: none may lead out of the
// program's directory. A file locked by another station fails with 162 until it is let
// go; the platform pauses a little on each such failure, so the retry does not burn the
// processor. A station that keeps the file (one that has crashed on a share, or a user
// holding a lock on purpose) must not hold the others for ever: after SharingWaitMs the
// open fails with 162 and the caller goes its way without the file.
template <typename Open>
int RetryingWhileShared(const std::string& name, Open open) {
    if (!IsPlainFileName(name)) return -1;
    const uint32_t start = TimerMilliseconds();
    for (;;) {
        int handle = open(ProgramDir + name);
        if (handle >= 0 || DosLastError() != DosErrorSharing) return handle;
        if (TimerMilliseconds() - start >= SharingWaitMs) return -1;
    }
}

// A create that happens only when no file of that name exists; -1 with DosErrorFileExists
// when one does.
int CreateNewRetrying(const std::string& name) { return RetryingWhileShared(name, DosCreateNew); }

} // namespace

int OpenRetrying(const std::string& name, uint8_t mode) {
    return RetryingWhileShared(name, [mode](const std::string& path) { return DosOpen(path, mode); });
}

int CreateRetrying(const std::string& name) { return RetryingWhileShared(name, DosCreate); }

int OpenCreatingNew(const std::string& name, uint8_t mode) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int file = OpenRetrying(name, mode);
        if (file >= 0 || DosLastError() != DosErrorFileNotFound) return file;
        // Made empty, and only when it is not there; then opened as asked. Another station
        // that made it in between wins, and it is opened all the same.
        file = CreateNewRetrying(name);
        if (file >= 0) DosClose(file);
        else if (DosLastError() != DosErrorFileExists) return -1;
    }
    return -1;
}

namespace {

// A file this small goes to the disk in one piece: it may be written over in place when no
// new file can be made beside it, and a crash still leaves its old or its new contents.
constexpr uint32_t InPlaceLimit = 512;

// The new contents are written under the data file's name, this and TemporaryTagLength
// random hex digits, so two stations saving at once never write into each other's file.
std::string TemporaryPrefix(const std::string& name) { return name + ".$"; }

bool IsTemporaryTag(const std::string& tag) {
    if (tag.size() != TemporaryTagLength) return false;
    for (char c : tag)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// A temporary file that a killed run left behind: a regular file of exactly that name
// pattern (nothing else of the directory's is touched). One being written is held open by
// its writer, so the open fails; one that opens belongs to nobody and goes (deleted while
// it is held, so that no writer can take it in the meantime).
void RemoveLeftovers(const std::string& name) {
    // A name with wildcards of its own would match other files' temporaries.
    if (name.find_first_of("*?") != std::string::npos) return;
    const std::string prefix = TemporaryPrefix(name);
    for (const std::string& leftover :
         DosFindFiles(ProgramDir + prefix + std::string(TemporaryTagLength, '?'))) {
        if (!IsTemporaryTag(leftover.substr(leftover.size() - TemporaryTagLength))) continue;
        int handle = DosOpen(ProgramDir + leftover, 2);
        if (handle < 0) continue;
        DosDelete(ProgramDir + leftover);
        DosClose(handle);
    }
}

enum class Outcome { Done, NoNewFile, Failed };

// The new contents in a file of their own beside the old one, committed, then given its
// name: over the old one, or (fresh) only where no file has it yet.
Outcome WriteThroughNewFile(const std::string& name, const void* data, uint32_t length, bool fresh) {
    std::string temporary;
    int file = DosCreateTemporary(ProgramDir + TemporaryPrefix(name), temporary);
    if (file < 0) return Outcome::NoNewFile;
    // Durable before it takes the old file's place; renamed while still held, so that no
    // clean-up of another station can mistake it for a leftover. Once committed, nothing
    // the close meets can lose it.
    bool ready = DosWrite(file, data, length) == int32_t(length) && DosCommit(file);
    bool renamed = ready && (fresh ? DosRenameNew(temporary, ProgramDir + name)
                                   : DosRename(temporary, ProgramDir + name));
    DosClose(file);
    // A rename that happened but whose directory could not be committed has no temporary
    // left to delete.
    if (!renamed) DosDelete(temporary);
    return renamed ? Outcome::Done : Outcome::Failed;
}

// Over the old contents in one write, then the file is cut to the new length.
bool ReplaceInPlace(const std::string& name, const void* data, uint32_t length) {
    int file = OpenRetrying(name, 1);
    if (file < 0) return false;
    bool written = DosWrite(file, data, length) == int32_t(length) && DosWrite(file, data, 0) == 0;
    bool closed = DosClose(file);
    return written && closed;
}

} // namespace

bool ReplaceOwnDataFile(const std::string& name, const void* data, uint32_t length) {
    DosSetOwnFiles(true);
    bool replaced = ReplaceDataFile(name, data, length);
    DosSetOwnFiles(false);
    return replaced;
}

bool ReplaceDataFile(const std::string& name, const void* data, uint32_t length) {
    if (!IsPlainFileName(name)) return false;
    RemoveLeftovers(name);
    Outcome outcome = WriteThroughNewFile(name, data, length, false);
    // The directory refuses new files (or the disk has no room for one), but the file
    // itself may still be writable. A new file that was made but failed leaves the old
    // one as it is.
    if (outcome == Outcome::NoNewFile) return length <= InPlaceLimit && ReplaceInPlace(name, data, length);
    return outcome == Outcome::Done;
}

bool CreateDataFile(const std::string& name, const void* data, uint32_t length) {
    if (!IsPlainFileName(name)) return false;
    RemoveLeftovers(name);
    return WriteThroughNewFile(name, data, length, true) == Outcome::Done;
}
