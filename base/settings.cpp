// The settings record and the settings file beside the program.
#include "base/settings.h"

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "platform/pc/dos.h"

SettingsRecord Settings{};

namespace {
constexpr SettingsRecord DefaultSettings{1, 0, 50, 2, 1, 0};
} // namespace

void ReadSettings() {
    int file = OpenRetrying(GetMessage(MsgSettingsFile), 0);
    if (file >= 0) {
        // A shorter file leaves the remaining bytes as they were.
        DosRead(file, SettingsBytes(), sizeof Settings);
        DosClose(file);
    } else {
        Settings = DefaultSettings;
    }
    if (Settings.Speed > 6) Settings.Speed = 1;
    if (Settings.Difficulty < 1 || Settings.Difficulty > 3) Settings.Difficulty = 2;
    if (Settings.Pace > 50) Settings.Pace = 50;
}

bool WriteSettings() {
    return ReplaceDataFile(GetMessage(MsgSettingsFile), SettingsBytes(), sizeof Settings);
}
