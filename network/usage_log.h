// The usage log: one scrambled 69-byte record per program start and end, appended to
// the shared log on a network drive; its viewer for supervisors.
#pragma once
#include <cstdint>

constexpr uint8_t UsageLogSeed = 0x6D;
constexpr uint16_t UsageLogRecordSize = 69;
// The viewer counts records in a signed 32-bit number: a log that holds this many takes
// no more.
constexpr int64_t UsageLogMaxRecords = 2147483647;

enum UsageEvent : uint8_t { ProgramStart = 1, ProgramEnd = 2 };

#pragma pack(push, 1)
struct UsageLogRecord {
    uint8_t Date[11];    // DD.MM.YYYY
    uint8_t Time[9];     // HH:MM:SS
    uint8_t User[48];
    uint8_t Event;   // a UsageEvent
};
#pragma pack(pop)
static_assert(sizeof(UsageLogRecord) == UsageLogRecordSize);

// Appends a record for event on a network drive; nothing elsewhere. No message box: a
// record that cannot be written is said in one line on the standard error.
void LogEvent(UsageEvent event);
// The viewer, the menu's hidden entry for supervisors.
void ShowUsageLog();
