// The six settings bytes and the settings file beside the program.
#include "base/settings.h"

#include "platform/dos.h"
#include "base/texts.h"
#include "base/data_files.h"
#include "base/program_values.h"

uint8_t Settings[6] = {};

namespace {
const uint8_t DefaultSettings[6] = {1, 0, 100, 2, 1, 0};
} // namespace

void ReadSettings() {
    int file = OpenRetrying(GetMessage(MsgSettingsFile), 0);
    if (file >= 0) {
        // A shorter file leaves the remaining bytes as they were.
        DosRead(file, Settings, sizeof Settings);
        DosClose(file);
    } else {
        for (int i = 0; i < 6; ++i) Settings[i] = DefaultSettings[i];
    }
    if (Settings[0] > 6) Settings[0] = 1;
    if (Settings[3] < 1 || Settings[3] > 3) Settings[3] = 2;
    if (Settings[2] > 50) Settings[2] = 50;
}

bool WriteSettings() {
    return ReplaceDataFile(GetMessage(MsgSettingsFile), Settings, sizeof Settings);
}
