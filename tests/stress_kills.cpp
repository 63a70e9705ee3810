// Writers killed at random moments: a process writes one kind of data file over and over
// on a slow share and is killed with SIGKILL while it does; every time, the file must hold
// its old or its new contents and the program must read it. The kinds: the settings and
// the saved games (rewritten whole), a level and a high-score row (records written in
// place) and the usage log (appended).
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "base/game_state.h"
#include "base/program_values.h"
#include "base/settings.h"
#include "platform/headless/headless.h"
#include "records/high_scores.h"
#include "records/level_save.h"
#include "records/saved_games.h"
#include "tests/stress_support.h"

namespace {

namespace fs = std::filesystem;

struct Shared {
    std::atomic<int> next;        // the number of the next write, across the writers
    std::atomic<int> inWrite;     // a write has begun and not ended
    std::atomic<int> begun;       // writes begun by the current writer
    std::atomic<int> writeUs;     // how long the first whole write took
};

struct Kind {
    const char* name;
    std::string file;                              // the data file written
    std::function<void()> prepare;                 // the files before the first write
    std::function<void(int i)> write;              // write number i, in the writer
    std::function<std::string(int upTo)> check;    // what is wrong after a kill, "" if nothing
};

struct Tally {
    int kills = 0, duringWrite = 0, broken = 0, tornTails = 0, changed = 0;
    std::string firstProblem;
};

Tally KillWriters(const Kind& kind, int kills, std::mt19937& random) {
    Tally t;
    auto* shared = static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                                             MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) return t;
    new (shared) Shared();
    kind.prepare();
    auto startWriter = [&] {
        shared->begun = 0;
        shared->inWrite = 0;
        std::fflush(nullptr);
        pid_t writer = fork();
        if (writer == 0) {
            HeadlessSetFileDelay(200);
            AnswerEveryBoxYes();   // the question before a level is written over
            for (;;) {
                int i = shared->next++;
                shared->inWrite = 1;
                shared->begun++;
                auto start = std::chrono::steady_clock::now();
                kind.write(i);
                shared->inWrite = 0;
                if (shared->writeUs == 0)
                    shared->writeUs = int(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start).count()) + 1;
            }
        }
        while (shared->begun == 0) usleep(50);
        return writer;
    };
    // The first writer shows how long a write takes here; the kills then come at random
    // moments of the first two writes of each writer.
    pid_t first = startWriter();
    while (shared->writeUs == 0) usleep(50);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    std::string problem = kind.check(shared->next);
    if (!problem.empty() && problem != "torn tail") t.firstProblem = "after the first kill: " + problem;
    std::string lastSeen = ReadFileBytes(ProgramDir + kind.file);
    for (int k = 0; k < kills; ++k) {
        pid_t writer = startWriter();
        usleep(std::uniform_int_distribution<useconds_t>(0, useconds_t(2 * shared->writeUs))(random));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ++t.kills;
        t.duringWrite += shared->inWrite;
        // Whether the writer got anything into the file since the last kill.
        t.changed += ReadFileBytes(ProgramDir + kind.file) != lastSeen;
        problem = kind.check(shared->next);
        lastSeen = ReadFileBytes(ProgramDir + kind.file);
        if (problem == "torn tail") {
            ++t.tornTails;
        } else if (!problem.empty()) {
            ++t.broken;
            if (t.firstProblem.empty()) t.firstProblem = "after kill " + std::to_string(k) + ": " + problem;
        }
    }
    munmap(shared, sizeof(Shared));
    return t;
}

// ---- the settings ----

void SettingsFor(int i, uint8_t* b) {
    b[0] = uint8_t(i % 7);
    b[1] = uint8_t(i >> 8);
    b[2] = uint8_t(i % 51);
    b[3] = uint8_t(1 + i % 3);
    b[4] = uint8_t(i & 0xFF);
    b[5] = uint8_t(i * 13);
}

Kind SettingsKind() {
    return {"the settings", "NASTAV.CFG",
            [] { WriteFileBytes(ProgramDir + "NASTAV.CFG", std::string("\x01\x00\x32\x02\x01\x00", 6)); },
            [](int i) {
                SettingsFor(i + 1, SettingsBytes());
                WriteSettings();
            },
            [](int upTo) -> std::string {
                std::string bytes = ReadFileBytes(ProgramDir + "NASTAV.CFG");
                if (bytes.size() != 6) return "a file of " + std::to_string(bytes.size()) + " bytes";
                if (bytes == std::string("\x01\x00\x32\x02\x01\x00", 6)) return "";
                int i = uint8_t(bytes[1]) << 8 | uint8_t(bytes[4]);
                uint8_t expected[6];
                SettingsFor(i, expected);
                if (i < 1 || i > upTo || std::memcmp(bytes.data(), expected, 6) != 0)
                    return "bytes no save wrote";
                uint8_t before[6];
                std::memcpy(before, SettingsBytes(), 6);
                ReadSettings();
                bool same = std::memcmp(SettingsBytes(), expected, 6) == 0;
                std::memcpy(SettingsBytes(), before, 6);
                return same ? "" : "the program reads other settings";
            }};
}

// ---- the saved games ----

// Save i: slot i mod 10 named after i, over a file whose slots are named "Stary j".
Kind SavedGamesKind() {
    return {"the saved games", "ULOZENE.HRY",
            [] {
                SavedGameSlot slots[SlotCount];
                std::memset(slots, 0, sizeof slots);
                for (int j = 0; j < SlotCount; ++j) SetFieldText(slots[j].Name, SlotNameLength, std::string("Stary ").append(std::to_string(j)));
                WriteSavedGames(slots);
            },
            [](int i) {
                SavedGameSlot slots[SlotCount];
                ReadSavedGames(slots);
                char name[16];
                std::snprintf(name, sizeof name, "H%d", i);
                SetFieldText(slots[i % SlotCount].Name, SlotNameLength, name);
                slots[i % SlotCount].Score = i;
                WriteSavedGames(slots);
            },
            [](int upTo) -> std::string {
                if (ReadFileBytes(ProgramDir + SavedGamesFileName()).size() != SavedGamesFileSize)
                    return "a file that is not whole";
                SavedGameSlot slots[SlotCount];
                ReadSavedGames(slots);
                for (int j = 0; j < SlotCount; ++j) {
                    std::string name = FieldText(slots[j].Name, SlotNameLength);
                    if (name == std::string("Stary ").append(std::to_string(j))) continue;
                    int i = slots[j].Score;
                    if (name != std::string("H").append(std::to_string(i)) || i % SlotCount != j || i > upTo)
                        return "a slot no save wrote";
                }
                return "";
            }};
}

// ---- a level ----

std::string LevelSetFile;   // the set as it was before the first write

Kind LevelKind() {
    return {"a level", "UROVNE.BLD",
            [] {
                LevelSetName = "UROVNE.BLD";
                LevelSetFile = LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)});
                WriteFileBytes(ProgramDir + LevelSetName, LevelSetFile);
            },
            [](int i) { SaveLevelIntoSet(uint8_t(1 + i % 3), NumberedLevel(i)); },
            [](int upTo) -> std::string {
                if (ReadFileBytes(ProgramDir + LevelSetName).size() != LevelSetFile.size()) return "the set changed its size";
                return NumberedLevelsProblem(ProgramDir + LevelSetName, upTo);
            }};
}

// ---- a high-score row ----

Kind HighScoreKind() {
    return {"a high-score row", "SADA.BLD",
            [] {
                LevelSetName = "SADA.BLD";
                LevelSetFile = LevelSetBytes(HeaderWithScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 50}),
                                             {ShortLevel("#Poo", DirLeft), ShortLevel("#P.o", DirLeft)});
                WriteFileBytes(ProgramDir + LevelSetName, LevelSetFile);
            },
            [](int i) {
                HighScoreEntry e;
                std::memset(&e, 0, sizeof e);
                char name[16];
                std::snprintf(name, sizeof name, "Z%d", i);
                SetFieldText(e.Name, 31, name);
                e.Score = 1000 + i;
                e.LevelReached = 1;
                e.Difficulty = 2;
                StoreHighScore(e);
            },
            [](int upTo) -> std::string {
                std::string bytes = ReadFileBytes(ProgramDir + LevelSetName);
                if (bytes.size() != LevelSetFile.size()) return "the set changed its size";
                if (bytes.compare(LevelRecordSize, std::string::npos, LevelSetFile, LevelRecordSize) != 0)
                    return "a level changed";
                if (!ReadLevelSetHeader() || GameState.LevelCount != 2) return "the header does not read";
                const HighScoreEntry* rows = CurrentLevelSetHeader.Scores;
                for (int r = 0; r < 10; ++r) {
                    if (r > 0 && rows[r].Score > rows[r - 1].Score) return "the table is out of order";
                    std::string name = FieldText(rows[r].Name, 31);
                    bool written = name[0] == 'Z' && name.substr(1) == std::to_string(rows[r].Score - 1000) &&
                                   rows[r].Score - 1000 <= upTo;
                    if (!written && name.rfind("Row ", 0) != 0) return "a row no save wrote";
                }
                return "";
            }};
}

// ---- the usage log ----

Kind UsageLogKind() {
    return {"a usage-log record", "PROVOZ.LOG",
            [] {
                OnNetworkDrive = true;
                UserName = StationUser(1);
                fs::remove(ProgramDir + "PROVOZ.LOG");
            },
            [](int i) { LogEvent(UsageEvent(1 + i % 2)); },
            [](int) -> std::string {
                LogTally t = ReadLogTally(ProgramDir + "PROVOZ.LOG");
                if (t.bad) return "a record that does not read";
                // The next station's record goes on the boundary after the last whole one.
                UserName = StationUser(2);
                LogEvent(ProgramEnd);
                UserName = StationUser(1);
                LogTally after = ReadLogTally(ProgramDir + "PROVOZ.LOG");
                if (!after.whole || after.bad || after.records != t.records + 1)
                    return "the next record did not land whole";
                return t.whole ? "" : "torn tail";
            }};
}

} // namespace

TEST(StressKills, EveryKindOfWriteSurvivesKills) {
    const int kills = StressCount(15, 300);
    DescrambleTexts();
    std::mt19937 random(20261222);
    for (const Kind& kind : {SettingsKind(), SavedGamesKind(), LevelKind(), HighScoreKind(), UsageLogKind()}) {
        ProgramDir = MakeScratchDir();
        Tally t = KillWriters(kind, kills, random);
        EXPECT_TRUE(t.broken == 0 && t.firstProblem.empty()) << kind.name << ": " << t.firstProblem;
        EXPECT_GT(t.duringWrite, 0) << kind.name << ": no kill landed in a write";
        EXPECT_GT(t.changed, 0) << kind.name << ": no write ever got through";
        Figures(std::string("kills during ") + kind.name + ": " + std::to_string(t.kills) + " kills, " +
                std::to_string(t.duringWrite) + " in the middle of a write, " + std::to_string(t.changed) +
                " after the file had changed; " + std::to_string(t.broken) +
                " files left neither old nor new or unreadable; " + std::to_string(t.tornTails) +
                " torn log tails written over by the next record");
    }
    // What a killed save left beside the settings goes at the next save.
    ProgramDir = MakeScratchDir();
    SettingsKind().prepare();
    WriteFileBytes(ProgramDir + "NASTAV.CFG.$00000000deadbeef", "\x07");
    ASSERT_TRUE(WriteSettings());
    EXPECT_EQ(std::distance(fs::directory_iterator(ProgramDir), fs::directory_iterator()), 1);
    OnNetworkDrive = false;
}
