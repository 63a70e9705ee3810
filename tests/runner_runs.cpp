// The runner end to end: exit statuses, the end of the script, the files it leaves
// (screen.txt, speaker.wav, shots) and the command lines it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace {

// Text number n of a texts/ source (number<TAB>text lines).
std::string SourceText(const std::string& file, int n) {
    std::ifstream in(std::string(BLUDISTE_SOURCE_DIR) + "/texts/" + file);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || line[0] == '#') continue;
        if (std::stoi(line.substr(0, tab)) == n) return line.substr(tab + 1);
    }
    return "";
}

// The exit banner as row 0 shows it: its runs of text side by side, trailing blanks cut.
std::string BannerRow() {
    std::ifstream in(std::string(BLUDISTE_SOURCE_DIR) + "/texts/banner.txt");
    std::string line, row;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || line[0] == '#') continue;
        row += line.substr(tab + 1);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

uint32_t Little(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// The run's end in virtual milliseconds, from the length of speaker.wav (which covers the
// whole run), after checking that the file is 16-bit mono PCM at 48000 Hz.
uint64_t WaveLengthMs(const RunResult& run) {
    std::string w = ReadFileBytes(run.out + "speaker.wav");
    EXPECT_GE(w.size(), 44u);
    if (w.size() < 44) return 0;
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(Little(w, 4, 4), w.size() - 8);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Little(w, 16, 4), 16u);
    EXPECT_EQ(Little(w, 20, 2), 1u);       // PCM
    EXPECT_EQ(Little(w, 22, 2), 1u);       // mono
    EXPECT_EQ(Little(w, 24, 4), 48000u);
    EXPECT_EQ(Little(w, 28, 4), 96000u);
    EXPECT_EQ(Little(w, 32, 2), 2u);
    EXPECT_EQ(Little(w, 34, 2), 16u);
    EXPECT_EQ(w.substr(36, 4), "data");
    EXPECT_EQ(Little(w, 40, 4), w.size() - 44);
    return (w.size() - 44) / 96;
}

bool OutDirEmpty(const RunResult& run) {
    return !FileExists(run.out + "screen.txt") && !FileExists(run.out + "speaker.wav");
}

} // namespace

TEST(RunnerRun, ProgramEndingByItselfGivesStatusZero) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, "wait 14000\nkey k\nwait 2000\nkey Space\n", "--speaker");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log, "");
    std::vector<std::string> rows = ReadScreenText(run);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], BannerRow());
    EXPECT_EQ(rows[1], SourceText("exit_notices.txt", 0));
    for (int r = 2; r < 25; ++r) EXPECT_EQ(rows[r], "") << r;
    // The key ended the exit screen at 16000 ms; the program finished on its own soon after.
    uint64_t endMs = WaveLengthMs(run);
    EXPECT_GE(endMs, 16000u);
    EXPECT_LT(endMs, 17000u);
}

TEST(RunnerRun, EndOfScriptClosesTheRun) {
    // A menu polls idly: it is closed at its next idle poll once the script time is reached.
    // The title screen paces itself with delays and never idles: it is closed 2000 ms after
    // the script's end. A quit closes at once, whatever follows in time.
    struct Case { const char* script; uint64_t earliestMs, latestMs; } cases[] = {
        {"wait 14000\n", 14000, 14100},
        {"wait 100\n", 2100, 2600},
        {"quit\n", 0, 500},
        {"wait 300\nquit\n", 300, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string dir = MakeGameDirCopy();
        RunResult run = RunScript(dir, c.script, "--speaker");
        EXPECT_EQ(run.status, 3) << run.log;
        EXPECT_EQ(run.log, "");
        uint64_t endMs = WaveLengthMs(run);
        EXPECT_GE(endMs, c.earliestMs);
        EXPECT_LE(endMs, c.latestMs);
        // The program's close routine restored the text screen.
        std::vector<std::string> rows = ReadScreenText(run);
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(rows[0], BannerRow());
    }
}

TEST(RunnerRun, IdleWaitsUntilTheScreenIsShownAndWaiting) {
    // The title screens and the menu reached by idle lines look as after generous waits,
    // and sooner; the information page opened from the menu too. A shot right after a key
    // that changes the screen would still show the old one.
    struct Case {
        const char* idle;
        const char* waits;
    } cases[] = {
        {"idle\nkey Space\nidle\nshot s\n", "wait 3000\nkey Space\nwait 2000\nshot s\n"},
        {"idle\nkey Space\nidle\nkey Space\nidle\nshot s\n",
         "wait 3000\nkey Space\nwait 2000\nkey Space\nwait 4000\nshot s\n"},
        {"idle\nkey Space\nidle\nkey Space\nidle\nkey i\nidle\nshot s\n",
         "wait 3000\nkey Space\nwait 2000\nkey Space\nwait 4000\nkey i\nwait 4000\nshot s\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        RunResult byIdle = RunScript(MakeGameDirCopy(), std::string(c.idle) + "quit\n", "--speaker");
        RunResult byWaits = RunScript(MakeGameDirCopy(), std::string(c.waits) + "quit\n", "--speaker");
        ASSERT_EQ(byIdle.status, 3) << byIdle.log;
        ASSERT_EQ(byWaits.status, 3) << byWaits.log;
        EXPECT_TRUE(ReadFileBytes(byIdle.out + "s.idx") == ReadFileBytes(byWaits.out + "s.idx"));
        EXPECT_TRUE(ReadFileBytes(byIdle.out + "s.png") == ReadFileBytes(byWaits.out + "s.png"));
        EXPECT_LT(WaveLengthMs(byIdle) + 1000, WaveLengthMs(byWaits));
    }
    RunResult early = RunScript(MakeGameDirCopy(), "idle\nkey Space\nshot s\nquit\n");
    RunResult title = RunScript(MakeGameDirCopy(), "idle\nshot s\nquit\n");
    EXPECT_TRUE(ReadFileBytes(early.out + "s.idx") == ReadFileBytes(title.out + "s.idx"));
}

// The speaker's recording grows by 96 kB a second of virtual time: a long run would fill
// the disk, so it is written only when asked for.
TEST(RunnerRun, TheSpeakerIsWrittenOnlyWhenAskedForAndForAnHourAtMost) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, "wait 4000\nkey e\nwait 10800000\nshot editor\n");
    EXPECT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(run.log, "");
    EXPECT_TRUE(FileExists(run.out + "screen.txt"));
    EXPECT_TRUE(FileExists(run.out + "editor.png"));
    EXPECT_FALSE(FileExists(run.out + "speaker.wav"));

    // Asked for, it holds the first hour, and the run says that there was more.
    RunResult asked = RunScript(dir, "wait 4000\nkey e\nwait 3660000\n", "--speaker");
    EXPECT_EQ(asked.status, 3) << asked.log;
    EXPECT_NE(asked.log.find("longer than 60 minutes"), std::string::npos) << asked.log;
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(asked.out + "speaker.wav", ec), 44u + 60u * 60u * 96000u);
    std::filesystem::remove(asked.out + "speaker.wav", ec);
}

TEST(RunnerRun, QuitWaitsForTheWindowToOpen) {
    // With a data file missing the program never enters graphics mode: no window is
    // closed, and the program ends by itself with its notice.
    std::string dir = MakeGameDirCopy();
    std::remove((dir + "OBRAZKY.OBR").c_str());
    RunResult run = RunScript(dir, "quit\n");
    EXPECT_EQ(run.status, 0) << run.log;
    std::vector<std::string> rows = ReadScreenText(run);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], BannerRow());
    EXPECT_EQ(rows[1], SourceText("exit_notices.txt", 2));
}

TEST(RunnerRun, BadScriptLineStopsBeforeTheProgramStarts) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, "wait 100\n# fine\nkey Ctrl+1\nshot x\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.log.find("line 3"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("key Ctrl+1"), std::string::npos) << run.log;
    EXPECT_TRUE(OutDirEmpty(run));
    EXPECT_FALSE(FileExists(run.out + "x.png"));
}

TEST(RunnerRun, BadCommandLinesAreRefused) {
    std::string dir = MakeGameDirCopy();
    const char* extras[] = {
        "--net-user pavel",
        "--net-id 0000001A",
        "--net-user pavel --net-id 1A",
        "--net-user pavel --net-id 0000001G",
        "--net-user pavel --net-id 0000001A0",
        "--supervisor",
        "--remote",
        "--clock 2026-02-30\\ 10:00:00",
        "--clock '2026-13-01 10:00:00'",
        "--clock '2026-01-01 24:00:00'",
        "--clock '2026-1-1 10:00:00'",
        "--clock",
        "--speed 2",
        "--out /tmp",
        "--help-me",
    };
    for (const char* extra : extras) {
        RunResult run = RunScript(dir, "wait 100\n", extra);
        EXPECT_EQ(run.status, 2) << extra << "\n" << run.log;
        EXPECT_FALSE(run.log.empty()) << extra;
        EXPECT_TRUE(OutDirEmpty(run)) << extra;
    }
    RunResult missing = RunScript("/nonexistent/bludiste-dir/", "wait 100\n");
    EXPECT_EQ(missing.status, 2) << missing.log;
    // The same options given well are taken.
    RunResult run = RunScript(dir, "wait 100\n",
                              "--clock '2024-02-29 23:59:30' --no-mouse --net-user pavel "
                              "--net-id 0000001a --supervisor --remote");
    EXPECT_EQ(run.status, 3) << run.log;
}

TEST(RunnerRun, ShotsHoldTheVisiblePixels) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, "wait 14000\nmouse 320 240\nshot menu\nshot menu.again\n");
    ASSERT_EQ(run.status, 3) << run.log;
    for (const char* name : {"menu", "menu.again"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> idx = ReadShotIndices(run, name);
        ASSERT_EQ(idx.size(), 640u * 480u);
        int lit = 0;
        for (uint8_t v : idx) {
            ASSERT_LT(v, 16);
            lit += v != 0;
        }
        EXPECT_GT(lit, 1000);   // the menu is drawn
        std::string png = ReadFileBytes(run.out + name + ".png");
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        auto big = [&](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint8_t(png[at + 1]) << 16) |
                   (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
        };
        EXPECT_EQ(big(16), 640u);
        EXPECT_EQ(big(20), 480u);
        EXPECT_EQ(png[24], 8);   // bits a channel
        EXPECT_EQ(png[25], 2);   // RGB
    }
    EXPECT_EQ(ReadShotIndices(run, "menu"), ReadShotIndices(run, "menu.again"));
}

TEST(RunnerRun, PointerIsInThePictureButNotInTheIndices) {
    // The same menu with and without a mouse: the indices agree away from the pointer, and
    // the pointer does not reach them; the pictures differ where it is drawn.
    std::string withDir = MakeGameDirCopy(), withoutDir = MakeGameDirCopy();
    const char* script = "wait 14000\nmouse 600 20\nwait 100\nshot s\n";
    RunResult with = RunScript(withDir, script);
    RunResult without = RunScript(withoutDir, script, "--no-mouse");
    ASSERT_EQ(with.status, 3) << with.log;
    ASSERT_EQ(without.status, 3) << without.log;
    std::vector<uint8_t> a = ReadShotIndices(with, "s"), b = ReadShotIndices(without, "s");
    ASSERT_EQ(a.size(), 640u * 480u);
    ASSERT_EQ(b.size(), 640u * 480u);
    EXPECT_EQ(a, b);
    EXPECT_NE(ReadFileBytes(with.out + "s.png"), ReadFileBytes(without.out + "s.png"));
}
