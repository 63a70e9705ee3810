// Appending to the usage log, one record per start and end of a run on a network drive.
#include "network/usage_log.h"

#include "network/identity.h"
#include "platform/dos.h"
#include "base/texts.h"
#include "base/data_files.h"
#include "base/program_values.h"
#include "base/strings.h"

void LogEvent(uint8_t event) {
    if (!OnNetworkDrive) return;
    const std::string name = GetMessage(MsgUsageLogFile);
    int file = OpenRetrying(name, 1);
    // Only a log that is not there yet is created: creating empties a file, and a log
    // that exists but cannot be opened just now must not lose its records.
    if (file < 0 && DosLastError() == DosErrorFileNotFound) file = CreateRetrying(name);
    if (file < 0) return;

    UsageLogRecord record{};
    const std::string stamp = DateTimeText();
    SetFieldText(record.Date, 10, stamp.substr(0, 10));
    SetFieldText(record.Time, 8, stamp.substr(11, 8));
    SetFieldText(record.User, UserNameLength, UserName);
    record.Event = event;
    Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&record), UsageLogRecordSize);

    int32_t size = DosFileSize(file);
    if (size >= 0 && DosSeek(file, uint32_t(size))) DosWrite(file, &record, UsageLogRecordSize);
    DosClose(file);
}
