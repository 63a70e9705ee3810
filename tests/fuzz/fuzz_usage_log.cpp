// A usage log from outside: a record appended to it lands on the boundary after its last
// whole record and reads back whole (fuzz_log_viewer shows such a log).
#include <cstring>

#include "network/usage_log.h"
#include "base/strings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    OnNetworkDrive = true;
    UserName = "fuzz";
    HeadlessSetWallClock(2026, 12, 22, 16, 30, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = GetMessage(MsgUsageLogFile);
    FuzzWriteFile(name, data, size);
    LogEvent(ProgramEnd);
    FILE* f = std::fopen((FuzzDir() + name).c_str(), "rb");
    FuzzCheck(f != nullptr);
    std::string log;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) log.append(buffer, n);
    std::fclose(f);
    const size_t end = size - size % UsageLogRecordSize;
    FuzzCheck(log.size() == end + UsageLogRecordSize);
    FuzzCheck(end == 0 || std::memcmp(log.data(), data, end) == 0);
    UsageLogRecord r;
    std::memcpy(&r, log.data() + end, sizeof r);
    Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&r), sizeof r);
    FuzzCheck(r.Event == 2 && FieldText(r.User, 47) == "fuzz" && FieldText(r.Date, 10) == "22.12.2026");
    return 0;
}
