// The usage log: one scrambled record per start and end of a run on a network drive,
// nothing elsewhere; and a whole run from a network drive through the runner.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/identity.h"
#include "network/usage_log.h"
#include "platform/headless/headless.h"
#include "base/texts.h"
#include "shell/program.h"
#include "base/strings.h"
#include "tests/test_support.h"

namespace {

UsageLogRecord RecordAt(const std::string& log, size_t i) {
    UsageLogRecord r{};
    std::memcpy(&r, log.data() + i * UsageLogRecordSize, UsageLogRecordSize);
    Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&r), UsageLogRecordSize);
    return r;
}

} // namespace

TEST(UsageLog, AppendsOneRecordPerEventOnANetworkDriveOnly) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    HeadlessSetWallClock(1996, 3, 5, 9, 7, 3);
    UserName = std::string(47, 'u');

    OnNetworkDrive = false;
    LogEvent(1);
    EXPECT_FALSE(FileExists(ProgramDir + "PROVOZ.LOG"));

    OnNetworkDrive = true;
    LogEvent(1);
    UserName = "novak";
    LogEvent(2);
    std::string log = ReadFileBytes(ProgramDir + "PROVOZ.LOG");
    ASSERT_EQ(log.size(), 2u * UsageLogRecordSize);
    struct Case { std::string user; uint8_t event; } cases[] = {{std::string(47, 'u'), 1}, {"novak", 2}};
    for (size_t i = 0; i < 2; ++i) {
        UsageLogRecord r = RecordAt(log, i);
        EXPECT_EQ(FieldText(r.Date, 10), "05.03.1996");
        EXPECT_EQ(FieldText(r.Time, 8).substr(0, 5), "09:07");
        EXPECT_EQ(FieldText(r.User, 47), cases[i].user);
        EXPECT_EQ(r.Event, cases[i].event);
        // Bytes after each string are zero.
        for (size_t b = 1 + cases[i].user.size(); b < sizeof r.User; ++b) EXPECT_EQ(r.User[b], 0);
    }
    OnNetworkDrive = false;
}

TEST(UsageLog, ARunFromANetworkDriveLogsItsStartAndEnd) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir,
                              "wait 1000\nkey Space\nwait 1500\nkey Space\nwait 1500\nkey k\nwait 2000\nkey Space\nwait 1500\n",
                              "--net-user novak --net-id 001A2B3C --remote --clock \"2026-12-22 16:30:00\"");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(FileExists(dir + "BEZI.ZAM"));
    std::string log = ReadFileBytes(dir + "PROVOZ.LOG");
    ASSERT_EQ(log.size(), 2u * UsageLogRecordSize);
    EXPECT_EQ(RecordAt(log, 0).Event, 1);
    EXPECT_EQ(RecordAt(log, 1).Event, 2);
    EXPECT_EQ(FieldText(RecordAt(log, 0).User, 47), "novak");
    EXPECT_EQ(FieldText(RecordAt(log, 1).Date, 10), "22.12.2026");

    // Off the network drive the same run leaves no log and no run marker.
    std::string local = MakeGameDirCopy();
    run = RunScript(local, "wait 1000\nkey Space\nwait 1500\nkey Space\nwait 1500\nkey k\nwait 2000\nkey Space\nwait 1500\n",
                    "--net-user novak --net-id 001A2B3C");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_FALSE(FileExists(local + "PROVOZ.LOG"));
    EXPECT_FALSE(FileExists(local + "BEZI.ZAM"));
}

TEST(UsageLog, AWindowClosedInTheMenuStillLogsTheEnd) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, "wait 1000\nkey Space\nwait 1500\nkey Space\nwait 1500\nkey Down\nquit\n",
                              "--net-user novak --net-id 001A2B3C --remote");
    EXPECT_EQ(run.status, 3) << run.log;
    std::string log = ReadFileBytes(dir + "PROVOZ.LOG");
    ASSERT_EQ(log.size(), 2u * UsageLogRecordSize);
    EXPECT_EQ(RecordAt(log, 1).Event, 2);
    std::vector<std::string> screen = ReadScreenText(run);
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[1], "Na shledanou!");
}
