// Sixteen stations run the game from one share at once: every start and every end must
// be in the usage log, each record whole and readable.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/strings.h"
#include "network/usage_log.h"
#include "tests/game_support.h"

namespace {

constexpr int Stations = 16;

// To the menu, the last entry, the exit screen closed by a key: the run ends by itself.
const std::string WholeRun = std::string(ToMainMenu) + "key k\nwait 2000\nkey Space\nwait 1500\n";

std::string StationName(int i) { return "stanice" + std::to_string(10 + i); }

void RunStations(const std::string& dir) {
    std::vector<RunResult> runs(Stations);
    std::vector<std::string> work(Stations);
    for (std::string& w : work) w = MakeScratchDir();
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i)
        threads.emplace_back([&, i] {
            char id[9];
            std::snprintf(id, sizeof id, "%08X", 0x100 + i);
            runs[size_t(i)] = RunLimited(dir, work[size_t(i)], WholeRun, 120,
                                         "--remote --net-id " + std::string(id) + " --net-user " + StationName(i));
        });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < Stations; ++i) EXPECT_EQ(runs[size_t(i)].status, 0) << StationName(i) << runs[size_t(i)].log;
}

// Every record of the log decodes to a station's start or end, each exactly once.
void ExpectEveryRecord(const std::string& log, int before) {
    ASSERT_EQ(log.size(), size_t(before + 2 * Stations) * UsageLogRecordSize) << "records lost or torn";
    std::map<std::string, int> starts, ends;
    for (size_t at = size_t(before) * UsageLogRecordSize; at < log.size(); at += UsageLogRecordSize) {
        UsageLogRecord r;
        std::memcpy(&r, log.data() + at, sizeof r);
        Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&r), UsageLogRecordSize);
        EXPECT_EQ(FieldText(r.Date, 10), "01.01.2026") << "record " << at / UsageLogRecordSize;
        EXPECT_EQ(r.Time[0], 8) << "record " << at / UsageLogRecordSize;
        std::string user = FieldText(r.User, 47);
        EXPECT_TRUE(r.Event == 1 || r.Event == 2) << "record " << at / UsageLogRecordSize;
        (r.Event == 1 ? starts : ends)[user] += 1;
    }
    for (int i = 0; i < Stations; ++i) {
        EXPECT_EQ(starts[StationName(i)], 1) << StationName(i);
        EXPECT_EQ(ends[StationName(i)], 1) << StationName(i);
    }
}

} // namespace

TEST(UsageLogStations, SixteenStationsAppendToAnExistingLog) {
    std::string dir = MakeGameDirCopy();
    std::string earlier(3 * UsageLogRecordSize, '\0');
    for (size_t i = 0; i < earlier.size(); ++i) earlier[i] = char(i * 7);
    WriteFileBytes(dir + "PROVOZ.LOG", earlier);
    RunStations(dir);
    std::string log = ReadFileBytes(dir + "PROVOZ.LOG");
    EXPECT_EQ(log.substr(0, earlier.size()), earlier) << "the records before stay as they were";
    ExpectEveryRecord(log, 3);
}

// Stations that all find no log create it at once: the create only makes a log that is not
// there, so none empties what another has just appended.
TEST(UsageLogStations, SixteenStationsStartWithoutALog) {
    std::string dir = MakeGameDirCopy();
    RunStations(dir);
    ExpectEveryRecord(ReadFileBytes(dir + "PROVOZ.LOG"), 0);
}
