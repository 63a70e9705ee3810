// Appending to the usage log, one record per start and end of a run on a network drive.
#include "network/usage_log.h"

#include "network/identity.h"
#include "platform/dos.h"
#include "base/texts.h"
#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"

void LogEvent(UsageEvent event) {
    if (!OnNetworkDrive) return;
    // Made only when it is not there: stations that find no log at once cannot wipe each
    // other's first records.
    int file = OpenCreatingNew(GetMessage(MsgUsageLogFile), 1);
    if (file < 0) return;

    UsageLogRecord record{};
    const std::string stamp = DateTimeText();
    SetFieldText(record.Date, 10, stamp.substr(0, 10));
    SetFieldText(record.Time, 8, stamp.substr(11, 8));
    SetFieldText(record.User, UserNameLength, UserName);
    record.Event = event;
    Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&record), UsageLogRecordSize);

    // At the end of the last whole record: a tail torn by a crash or a full disk is
    // written over, so every record stays on its 69-byte boundary.
    int64_t size = DosFileSize(file);
    int64_t end = size - size % UsageLogRecordSize;
    if (size >= 0 && end < UsageLogMaxRecords * UsageLogRecordSize && DosSeek(file, uint64_t(end))) {
        // One write; whatever part of it a full disk let through is cut off again.
        if (DosWrite(file, &record, UsageLogRecordSize) != UsageLogRecordSize && DosSeek(file, uint64_t(end)))
            DosWrite(file, &record, 0);
    }
    DosClose(file);
}
