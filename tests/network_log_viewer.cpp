// The usage-log viewer through the runner: paging a long log, a short log and one cut in
// its last record, the colours and texts of the events, names cut to the column.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "network/usage_log.h"
#include "tests/game_support.h"

namespace {

std::string UserFor(int n) {
    std::string digits = std::to_string(n);
    return "hrac" + std::string(3 - digits.size(), '0') + digits;
}

// Record n (from 1): starts and ends in turn, a few with other event values, record 10
// with a name of all 47 characters; record 100 is the start of the run that shows them.
uint8_t EventFor(int n) {
    if (n == 100) return 1;
    return n % 7 == 0 ? uint8_t(n % 2 ? 3 : 0) : uint8_t(n % 2 ? 1 : 2);
}

std::string LogBytes(int records) {
    std::string bytes;
    for (int n = 1; n <= records; ++n) {
        UsageLogRecord r;
        std::memset(&r, 0, sizeof r);
        SetFieldText(r.Date, 10, "24.12.2026");
        SetFieldText(r.Time, 8, "18:00:" + std::to_string(10 + n % 50));
        SetFieldText(r.User, 47, n == 10 ? UserFor(n) + std::string(40, 'x') : UserFor(n));
        r.Event = EventFor(n);
        Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&r), UsageLogRecordSize);
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return bytes;
}

int RowY(int i) { return 116 + 16 * i; }

bool RowBlank(const Shot& shot, int i) {
    for (int y = RowY(i); y <= RowY(i) + 15; ++y)
        for (int x = 48; x <= 592; ++x)
            if (x != 132 && x != 204 && x != 452 && ShotPixel(shot, x, y) != 7) return false;
    return true;
}

// The number of the record shown in row i (1-19), 0 for a blank row, -1 for anything else.
int RecordInRow(const Shot& shot, int i, int most) {
    if (RowBlank(shot, i)) return 0;
    for (int n = 1; n <= most; ++n) {
        uint8_t colour = EventFor(n) == 1 ? 2 : 12;
        if (PlainTextAt(shot, 208, RowY(i), UserFor(n), colour) && PlainTextAt(shot, 48, RowY(i), "24.12.2026", colour))
            return n;
    }
    return -1;
}

std::vector<int> Page(const Shot& shot, int most) {
    std::vector<int> rows;
    for (int i = 1; i <= 19; ++i) rows.push_back(RecordInRow(shot, i, most));
    return rows;
}

std::vector<int> Records(int from, int count) {
    std::vector<int> rows(19, 0);
    for (int i = 0; i < count && i < 19; ++i) rows[size_t(i)] = from + i;
    return rows;
}

const std::string Supervisor =
    "--net-user hrac100 --net-id 00000064 --supervisor --remote --clock \"2026-12-24 18:00:00\"";
const std::string OpenViewer = std::string(ToMainMenu) + "key Ctrl+F11\nwait 3000\n";

} // namespace

TEST(UsageLogViewer, PagesALongLog) {
    DescrambleTexts();
    // 99 records; the run's own start is the hundredth.
    std::string dir = MakeGameDirCopy();
    WriteFileBytes(dir + "PROVOZ.LOG", LogBytes(99));
    RunResult run =
        RunLimited(dir, MakeScratchDir(),
                   OpenViewer + "shot top\nkey End\nidle\nshot end\nkey PgUp\nidle\nshot up\n"
                                "key Down\nidle\nshot down\nkey Home\nwait 300\nkey Up\nwait 300\n"
                                "shot home\nkey PgDn\nwait 300\nkey Right\nidle\nshot pgdn\n"
                                "key End\nwait 300\nkey Down\nwait 300\nkey PgDn\nidle\nshot last\n"
                                "key Escape\nwait 2000\n",
                   120, Supervisor);
    ASSERT_EQ(run.status, 3) << run.log;
    ASSERT_EQ(ReadFileBytes(dir + "PROVOZ.LOG").size(), 101u * UsageLogRecordSize) << "its start and its end";

    struct Expect { const char* shot; int first; } pages[] = {
        {"top", 1}, {"end", 82}, {"up", 64}, {"down", 65}, {"home", 1}, {"pgdn", 37}, {"last", 82},
    };
    for (const Expect& e : pages) {
        Shot shot = ReadShotIndices(run, e.shot);
        std::vector<int> rows = Page(shot, 100);
        EXPECT_EQ(rows, Records(e.first, 19)) << e.shot;
    }

    // Event texts: a start in green, an end in light red, anything else no text in red.
    Shot top = ReadShotIndices(run, "top");
    const std::string start = GetMessage(MsgLogEventStart), end = GetMessage(MsgLogEventEnd);
    EXPECT_TRUE(PlainTextAt(top, 456, RowY(1), start, 2));
    EXPECT_TRUE(PlainTextAt(top, 456, RowY(2), end, 12));
    for (int n : {7, 14}) {
        EXPECT_TRUE(PlainTextAt(top, 136, RowY(n), "18:00:" + std::to_string(10 + n), 12)) << n;
        for (int x = 456; x <= 592; ++x)
            for (int y = RowY(n); y <= RowY(n) + 15; ++y) ASSERT_EQ(ShotPixel(top, x, y), 7) << n;
    }
    // The 47-character name, cut to 30 in its column.
    EXPECT_TRUE(PlainTextAt(top, 208, RowY(10), UserFor(10) + std::string(23, 'x'), 12));
    for (int x = 448; x < 452; ++x)
        for (int y = RowY(10); y <= RowY(10) + 15; ++y) ASSERT_EQ(ShotPixel(top, x, y), 7);
}

TEST(UsageLogViewer, AShortLogStaysAtTheTop) {
    DescrambleTexts();
    // Four records and half of a fifth; the run's own start record is written over the half
    // one, on the boundary of the fifth.
    std::string dir = MakeGameDirCopy();
    WriteFileBytes(dir + "PROVOZ.LOG", LogBytes(5).substr(0, 4 * UsageLogRecordSize + 30));
    std::string keys;
    for (const char* key : {"End", "PgUp", "PgDn", "Down", "Home"})
        keys += std::string("key ") + key + "\nidle\nshot " + key + "\n";
    RunResult run = RunLimited(dir, MakeScratchDir(), OpenViewer + keys + "key Escape\nwait 2000\n", 120, Supervisor);
    ASSERT_EQ(run.status, 3) << run.log;
    for (const char* key : {"End", "PgUp", "PgDn", "Down", "Home"}) {
        std::vector<int> rows = Page(ReadShotIndices(run, key), 100);
        std::vector<int> expected = Records(1, 4);
        expected[4] = 100;   // the run's own start
        EXPECT_EQ(rows, expected) << key;
    }
}

TEST(UsageLogViewer, TheLastPageOfALogPastFourGigabytes) {
    // A sparse log: records 1 to 18 of the pattern stand at its end, behind empty space.
    DescrambleTexts();
    std::string dir = MakeGameDirCopy();
    const uint64_t before = (uint64_t(1) << 32) / UsageLogRecordSize + 1000;
    {
        std::ofstream log(dir + "PROVOZ.LOG", std::ios::binary);
        log.seekp(std::streamoff(before * UsageLogRecordSize));
        log << LogBytes(18);
    }
    RunResult run =
        RunLimited(dir, MakeScratchDir(), OpenViewer + "key End\nidle\nshot end\nkey Escape\nwait 2000\n",
                   120, Supervisor);
    ASSERT_EQ(run.status, 3) << run.log;
    // The run's own start follows them.
    std::vector<int> expected = Records(1, 18);
    expected[18] = 100;
    EXPECT_EQ(Page(ReadShotIndices(run, "end"), 100), expected);
    std::filesystem::remove(dir + "PROVOZ.LOG");
}
