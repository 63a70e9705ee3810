// A usage log from outside in the viewer: every page it has drawn, from the first to the
// last and back, with records cut short, strange events and names of any length.
#include "network/usage_log.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(GetMessage(MsgUsageLogFile), data, size);
    // End, PgUp, Up, Down, PgDn, Home, then Escape.
    FuzzKeysWhenIdle({0x4F00, 0x4900, 0x4800, 0x5000, 0x5100, 0x4700});
    ShowUsageLog();
    FuzzNoKeys();
    FuzzDropKeys();
    return 0;
}
