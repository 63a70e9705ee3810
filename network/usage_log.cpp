// Appending to the usage log, one record per start and end of a run on a network drive.
#include "network/usage_log.h"

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "base/texts.h"
#include "network/identity.h"
#include "platform/pc/dos.h"

void LogEvent(UsageEvent event) {
    if (!OnNetworkDrive) return;
    const std::string name = GetMessage(MsgUsageLogFile);
    // Made only when it is not there: stations that find no log at once cannot wipe each
    // other's first records. Opened for appending: where a share's locks do not reach the
    // other stations (sshfs) its server still puts every record at the true end.
    int file = OpenCreatingNew(name, DosModeAppend);
    if (file < 0) {
        // Held by another station past the wait, or not ours to write: the run goes on.
        DosReportUnwritten(ProgramDir + name);
        return;
    }

    UsageLogRecord record{};
    const std::string stamp = DateTimeText();
    SetFieldText(record.Date, 10, stamp.substr(0, 10));
    SetFieldText(record.Time, 8, stamp.substr(11, 8));
    SetFieldText(record.User, UserNameLength, UserName);
    record.Event = event;
    Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&record), UsageLogRecordSize);

    // A tail torn by a crash or a full disk is cut off first, so every record stays on its
    // 69-byte boundary; the record then goes to the end in one write. Nothing is cut where
    // the lock does not keep the other machines out (sshfs): there the size seen may be an
    // old one or another machine's record half written, and a cut would drop records.
    const bool mayCut = DosLockReachesEveryStation(file);
    int64_t size = DosFileSize(file);
    int64_t end = mayCut ? size - size % UsageLogRecordSize : size;
    bool written = false;
    if (size >= 0 && end < UsageLogMaxRecords * UsageLogRecordSize &&
        (end == size || (DosSeek(file, uint64_t(end)) && DosWrite(file, &record, 0) == 0))) {
        int32_t put = DosWrite(file, &record, UsageLogRecordSize);
        written = put == UsageLogRecordSize;
        // Whatever part of it a full disk let through is cut off again.
        if (!written && put > 0 && mayCut && DosSeek(file, uint64_t(end))) DosWrite(file, &record, 0);
    }
    if (!DosClose(file)) written = false;
    if (!written) DosReportUnwritten(ProgramDir + name);
}
