// The usage log under load: sixteen stations that find no log create it at the same
// moment, and a disk that fills up under the log and is freed again. Every record of every
// station that could write must be there, and whole.
#include <gtest/gtest.h>

#include <string>

#include "tests/stress_support.h"

TEST(StressUsageLog, SixteenStationsCreateTheLogAtOnce) {
    const int rounds = StressCount(3, 50), stations = 16;
    std::string dir = MakeGameDirCopy(), work = MakeScratchDir();
    int complete = 0, records = 0, bad = 0, torn = 0;
    for (int round = 0; round < rounds; ++round) {
        std::filesystem::remove(dir + "PROVOZ.LOG");
        // A slow share: every open, read and write of a station takes a millisecond.
        RunStations(dir, work, 1, stations, StartAndQuit, "--slow-files 1000");
        LogTally t = ReadLogTally(dir + "PROVOZ.LOG");
        complete += StationsComplete(t, 1, stations);
        records += t.records;
        bad += t.bad;
        torn += !t.whole;
        EXPECT_EQ(StationsComplete(t, 1, stations), stations) << "round " << round;
        EXPECT_EQ(t.records, 2 * stations) << "round " << round;
        EXPECT_TRUE(t.whole) << "round " << round;
    }
    Figures("log created by " + std::to_string(stations) + " stations at once, " + std::to_string(rounds) +
            " rounds: " + std::to_string(complete) + " of " + std::to_string(rounds * stations) +
            " stations with their start and end, " + std::to_string(records) + " records, " + std::to_string(bad) +
            " not whole, " + std::to_string(torn) + " logs with a torn tail");
}

TEST(StressUsageLog, AFullDiskComesAndGoes) {
    // Each round on a log that is not there: sixteen stations create it, then the disk fills
    // up and sixteen more try (what fits goes in, the rest is cut off whole), then it is freed
    // and sixteen more log. The child on the small disk reports its counts through a file.
    const int rounds = StressCount(2, 50), stations = 16;
    std::string report = MakeScratchDir() + "report.txt", work = MakeScratchDir();
    int status = OnSmallDisk(1 << 20, [&](SmallDisk& disk) {
        if (!CopyGameData(disk.dir)) return 1;
        const std::string log = disk.dir + "PROVOZ.LOG";
        int before = 0, during = 0, after = 0, records = 0, bad = 0, torn = 0, failures = 0;
        for (int round = 0; round < rounds; ++round) {
            std::filesystem::remove(log);
            RunStations(disk.dir, work, 1, stations, StartAndQuit);
            FillDisk(disk, log);
            RunStations(disk.dir, work, 101, stations, StartAndQuit);
            LogTally full = ReadLogTally(log);
            FreeDisk(disk);
            RunStations(disk.dir, work, 201, stations, StartAndQuit);
            LogTally t = ReadLogTally(log);
            int b = StationsComplete(t, 1, stations), a = StationsComplete(t, 201, stations);
            before += b;
            after += a;
            during += t.records - 4 * stations;
            records += t.records;
            bad += t.bad;
            torn += !t.whole + !full.whole;
            failures += b != stations || a != stations || t.bad != 0 || !t.whole || !full.whole;
        }
        FILE* f = std::fopen(report.c_str(), "w");
        if (!f) return 1;
        std::fprintf(f, "on %s, %d rounds: %d of %d stations before the disk filled and %d of %d after it was "
                        "freed with their start and end; %d records of the stations on the full disk got in; "
                        "%d records, %d not whole, %d logs with a torn tail",
                     DiskKind(disk).c_str(), rounds, before, rounds * stations, after, rounds * stations, during,
                     records, bad, torn);
        std::fclose(f);
        return failures;
    });
    EXPECT_EQ(status, 0) << "rounds with a missing, broken or torn record";
    Figures("full disk under the log " + ReadFileBytes(report));
}
