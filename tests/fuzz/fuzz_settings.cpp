// A settings file from outside: whatever it holds, the settings in memory end inside
// their ranges.
#include "base/settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(GetMessage(MsgSettingsFile), data, size);
    Settings = {};   // as at start-up
    ReadSettings();
    FuzzCheck(Settings.Speed <= 6 && Settings.Pace <= 50 && Settings.Difficulty >= 1 &&
              Settings.Difficulty <= 3);
    for (size_t i = 0; i < 6 && i < size; ++i)
        if (i == 1 || i == 4 || i == 5) FuzzCheck(SettingsBytes()[i] == data[i]);
    return 0;
}
