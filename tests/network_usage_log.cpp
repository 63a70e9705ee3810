// The usage log: one scrambled record per start and end of a run on a network drive,
// nothing elsewhere; appends that stay on the record boundaries through torn tails, full
// disks and huge logs; and a whole run from a network drive through the runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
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

// size bytes of the file at offset.
std::string ReadFileTail(const std::string& path, uint64_t offset, size_t size) {
    std::string bytes(size, '\0');
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::string();
    if (fseeko(f, off_t(offset), SEEK_SET) != 0 || std::fread(bytes.data(), 1, size, f) != size) bytes.clear();
    std::fclose(f);
    return bytes;
}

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
    LogEvent(ProgramStart);
    EXPECT_FALSE(FileExists(ProgramDir + "PROVOZ.LOG"));

    OnNetworkDrive = true;
    LogEvent(ProgramStart);
    UserName = "novak";
    LogEvent(ProgramEnd);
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

TEST(UsageLog, AppendsStayOnTheRecordBoundaries) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    OnNetworkDrive = true;
    UserName = "novak";
    const std::string log = ProgramDir + "PROVOZ.LOG";
    const size_t R = UsageLogRecordSize;

    // A tail torn by a crash is written over by the next record.
    LogEvent(ProgramStart);
    LogEvent(ProgramEnd);
    std::string bytes = ReadFileBytes(log);
    WriteFileBytes(log, bytes + std::string(30, '\x77'));
    LogEvent(ProgramStart);
    bytes = ReadFileBytes(log);
    ASSERT_EQ(bytes.size(), 3 * R);
    EXPECT_EQ(RecordAt(bytes, 2).Event, 1);
    EXPECT_EQ(FieldText(RecordAt(bytes, 2).User, 47), "novak");

    // A full disk lets only part of a record through: that part is cut off again, and once
    // there is room the next record lands on its boundary.
    for (uint64_t room : {0, 1, 40, 68}) {
        int status = RunWithFileSizeLimit(3 * R + room, [] {
            LogEvent(ProgramEnd);
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFileBytes(log).size(), 3 * R) << room << " bytes of room";
    }
    LogEvent(ProgramEnd);
    bytes = ReadFileBytes(log);
    ASSERT_EQ(bytes.size(), 4 * R);
    EXPECT_EQ(RecordAt(bytes, 3).Event, 2);
    OnNetworkDrive = false;
}

TEST(UsageLog, AHugeLogGrowsAtItsEndAndStopsAtTheLimit) {
    // Sparse files: only the written records take room on the disk.
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    OnNetworkDrive = true;
    UserName = "novak";
    const std::string log = ProgramDir + "PROVOZ.LOG";
    const int64_t R = UsageLogRecordSize;
    struct Case { int64_t records; int64_t grown; } cases[] = {
        {(int64_t(1) << 31) / R + 10, 1},      // past 2 GiB: still at the end
        {(int64_t(1) << 32) / R + 10, 1},      // past 4 GiB
        {UsageLogMaxRecords - 1, 1},           // the last record the viewer can count
        {UsageLogMaxRecords, 0},               // full: nothing more
    };
    for (const Case& c : cases) {
        WriteFileBytes(log, "");
        std::filesystem::resize_file(log, uint64_t(c.records * R));
        LogEvent(ProgramStart);
        EXPECT_EQ(int64_t(std::filesystem::file_size(log)), (c.records + c.grown) * R) << c.records;
        if (c.grown) {
            std::string tail = ReadFileTail(log, uint64_t(c.records * R), size_t(R));
            EXPECT_EQ(RecordAt(tail, 0).Event, 1) << c.records;
        }
        // Nothing was written anywhere else: the file holds no more data than one record.
        struct stat st;
        ASSERT_EQ(stat(log.c_str(), &st), 0);
        EXPECT_LE(int64_t(st.st_blocks) * 512, c.grown ? 8192 : 0) << c.records;
    }
    std::filesystem::remove(log);
    OnNetworkDrive = false;
}

TEST(UsageLog, ARunFromANetworkDriveLogsItsStartAndEnd) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, std::string(ToMainMenu) + "key k\nwait 2000\nkey Space\nwait 1500\n",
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
    run = RunScript(local, std::string(ToMainMenu) + "key k\nwait 2000\nkey Space\nwait 1500\n",
                    "--net-user novak --net-id 001A2B3C");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_FALSE(FileExists(local + "PROVOZ.LOG"));
    EXPECT_FALSE(FileExists(local + "BEZI.ZAM"));
}

TEST(UsageLog, AWindowClosedInTheMenuStillLogsTheEnd) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, std::string(ToMainMenu) + "key Down\nquit\n",
                              "--net-user novak --net-id 001A2B3C --remote");
    EXPECT_EQ(run.status, 3) << run.log;
    std::string log = ReadFileBytes(dir + "PROVOZ.LOG");
    ASSERT_EQ(log.size(), 2u * UsageLogRecordSize);
    EXPECT_EQ(RecordAt(log, 1).Event, 2);
    std::vector<std::string> screen = ReadScreenText(run);
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[1], "Na shledanou!");
}
