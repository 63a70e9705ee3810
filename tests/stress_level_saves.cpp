// Level saves that lose nothing: a save killed at every call that changes a file, and one
// whose every such call fails in turn with each error a disk gives (an overwrite, an
// extension, a new set, a protected set's table); a full disk. Every time the set is its
// old bytes or the new ones, and the notice is shown exactly when it is the old ones.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/program_values.h"
#include "platform/headless/headless.h"
#include "platform/host/host_signals.h"
#include "records/high_scores.h"
#include "records/level_save.h"
#include "tests/level_dialog_support.h"
#include "tests/stress_support.h"

namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* what;
    std::string old;   // the set before the save; empty: not there
    uint8_t n;
    LevelRecord level;
};

LevelSetHeader ProtectedHeader() {
    LevelSetHeader header = HeaderWithScores(LowScores);
    SetFieldText(header.Title, TitleLength, GetMessage(MsgProtectedTitle));
    return header;
}

std::vector<Scenario> Scenarios() {
    const std::string three =
        LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)});
    std::vector<Scenario> list = {
        {"an overwrite", three, 2, NumberedLevel(7)},
        {"an extension", three, 7, NumberedLevel(8)},
        {"a new set", "", 3, NumberedLevel(9)},
        {"a protected set's table", LevelSetBytes(ProtectedHeader(), {NumberedLevel(-1)}), 2,
         NumberedLevel(10)},
    };
    if (StressLong()) {
        // A set whose last record was cut short, and the last slot of all.
        list.push_back(
            {"an extension past a torn record", three.substr(0, three.size() - 100), 5, NumberedLevel(11)});
        list.push_back({"the last slot", three, 255, NumberedLevel(12)});
    }
    return list;
}

// How many calls that change a file the last save in a child made, shared with it.
uint32_t* ChangesSeen() {
    static auto* seen = static_cast<uint32_t*>(
        mmap(nullptr, sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    return seen;
}

enum class SaveEnd { Saved, Notice, Killed, Other };

// One save of the scenario in a process of its own, with every box answered yes and the
// fault (call, error) set; how it ended.
SaveEnd SaveInChild(const Scenario& s, uint32_t call, int error) {
    uint32_t* seen = ChangesSeen();   // mapped before the fork, so that the child shares it
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        static bool notice = false;
        IgnoreFileSizeSignal();   // as the game does: a write past a file-size limit fails
        StartScreen(false);
        HeadlessSetIdleHook([] {
            static bool asking = false;
            if (asking) return;
            asking = true;
            if (!KeyWaiting()) {
                notice = notice || MessageBoxShows(TakeScreen().pixels, DlgLevelNotSaved);
                HeadlessPushKey(0x1C0D);
            }
            asking = false;
        });
        HeadlessSetFileFault(call, error);
        SaveLevelIntoSet(s.n, s.level);
        *seen = HeadlessFileChanges();
        _exit(notice ? 1 : 0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return SaveEnd::Other;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return SaveEnd::Killed;
    if (!WIFEXITED(status)) return SaveEnd::Other;
    return WEXITSTATUS(status) == 0   ? SaveEnd::Saved
           : WEXITSTATUS(status) == 1 ? SaveEnd::Notice
                                      : SaveEnd::Other;
}

std::string SetPath() { return ProgramDir + LevelSetName; }

void PutOld(const Scenario& s) {
    fs::remove(SetPath());
    if (!s.old.empty()) WriteFileBytes(SetPath(), s.old);
}

// The set as it is now: "old", "new" or what is wrong with it.
std::string Judge(const Scenario& s, const std::string& fresh) {
    bool there = FileExists(SetPath());
    std::string bytes = there ? ReadFileBytes(SetPath()) : std::string();
    if (s.old.empty() ? !there : bytes == s.old) return "old";
    if (bytes != fresh) return there ? "a set neither old nor new" : "the set is gone";
    if (!ReadLevelSetHeader()) return "the new set does not read";
    return "new";
}

// The regular files beside the set that are not the set: what a killed save left.
int Leftovers() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(ProgramDir)) n += e.path().filename() != LevelSetName;
    return n;
}

struct WholeRun {
    std::string fresh;    // the set a whole save leaves
    uint32_t calls = 0;   // the calls that change a file in a whole save
};

WholeRun WholeSave(const Scenario& s) {
    WholeRun run;
    PutOld(s);
    EXPECT_EQ(SaveInChild(s, 0, 0), SaveEnd::Saved) << s.what;
    run.fresh = ReadFileBytes(SetPath());
    run.calls = *ChangesSeen();
    return run;
}

}   // namespace

TEST(StressLevelSaves, AKillAtEveryCallLeavesTheOldSetOrTheNew) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    LevelSetName = "SADA.BLD";
    int kills = 0, olds = 0, news = 0, swept = 0;
    for (const Scenario& s : Scenarios()) {
        const WholeRun run = WholeSave(s);
        ASSERT_GT(run.calls, 2u) << s.what;
        for (uint32_t k = 1; k <= run.calls; ++k) {
            PutOld(s);
            ASSERT_EQ(SaveInChild(s, k, 0), SaveEnd::Killed) << s.what << ", call " << k;
            ++kills;
            std::string verdict = Judge(s, run.fresh);
            EXPECT_TRUE(verdict == "old" || verdict == "new")
                << s.what << ", killed at call " << k << ": " << verdict;
            (verdict == "old" ? olds : news)++;
            // What the killed save left goes at the next save.
            if (Leftovers() > 0) {
                PutOld(s);
                EXPECT_EQ(SaveInChild(s, 0, 0), SaveEnd::Saved) << s.what;
                EXPECT_EQ(Leftovers(), 0) << s.what << ", killed at call " << k;
                ++swept;
            }
        }
    }
    Figures("level saves killed at every call that changes a file: " + std::to_string(kills) + " kills, " +
            std::to_string(olds) + " sets left old and " + std::to_string(news) + " new, none in between; " +
            std::to_string(swept) + " kills left a temporary file, each gone at the next save");
}

TEST(StressLevelSaves, AFailureAtEveryCallLeavesTheOldSetAndSaysSo) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    LevelSetName = "SADA.BLD";
    std::vector<int> errors = {EIO, ENOSPC};
    if (StressLong()) errors = {EIO, ENOSPC, EDQUOT, EACCES, EPERM, EFBIG};
    int faults = 0, notices = 0, harmless = 0, uncommitted = 0;
    for (const Scenario& s : Scenarios()) {
        const WholeRun run = WholeSave(s);
        for (int error : errors) {
            int late = 0;
            for (uint32_t k = 1; k <= run.calls; ++k) {
                PutOld(s);
                SaveEnd end = SaveInChild(s, k, error);
                ++faults;
                std::string verdict = Judge(s, run.fresh);
                const std::string where = std::string(s.what) + ", error " + std::to_string(error) +
                                          " at call " + std::to_string(k);
                ASSERT_TRUE(end == SaveEnd::Saved || end == SaveEnd::Notice) << where;
                EXPECT_TRUE(verdict == "old" || verdict == "new") << where << ": " << verdict;
                if (end == SaveEnd::Saved) {
                    // A call whose failure loses nothing (a change of rights, a clean-up).
                    EXPECT_EQ(verdict, "new") << where << ": saved, says nothing, but the set is old";
                    ++harmless;
                } else if (verdict == "new") {
                    // The directory could not be committed after the rename: the set is new
                    // but may not survive a power cut, and the notice says it is not safe.
                    ++late;
                    ++uncommitted;
                } else {
                    ++notices;
                }
            }
            EXPECT_LE(late, 1) << s.what << ", error " << error
                               << ": only the directory's commit comes after the rename";
        }
    }
    Figures("level saves with a failing call: " + std::to_string(faults) + " injected errors, " +
            std::to_string(notices) + " left the old set with the notice, " + std::to_string(harmless) +
            " lost nothing and said nothing, " + std::to_string(uncommitted) +
            " failed the directory's commit after the rename (new set, notice shown)");
}

TEST(StressLevelSaves, AFullDiskLeavesTheOldSetAndSaysSo) {
    DescrambleTexts();
    const int rounds = StressCount(1, 10);
    int status = OnSmallDisk(256 << 10, [&](SmallDisk& disk) {
        ProgramDir = disk.dir;
        LevelSetName = "SADA.BLD";
        const std::string set = LevelSetBytes(HeaderWithScores(LowScores),
                                              {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)});
        int kept = 0;
        for (int r = 0; r < rounds; ++r) {
            WriteFileBytes(SetPath(), set);
            FillDisk(disk, SetPath());
            for (uint8_t n : {uint8_t(2), uint8_t(7)}) {
                Scenario s{"a full disk", set, n, NumberedLevel(20 + r)};
                SaveEnd end = SaveInChild(s, 0, 0);
                kept += end == SaveEnd::Notice && ReadFileBytes(SetPath()) == set && Leftovers() <= 1;
            }
            FreeDisk(disk);
            fs::remove(disk.dir + "filler");
        }
        Figures("level saves on a full disk (" + DiskKind(disk) + "): " + std::to_string(kept) + " of " +
                std::to_string(2 * rounds) + " left the set byte for byte with the notice");
        std::fflush(nullptr);
        return kept == 2 * rounds ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

namespace {

struct Board {
    std::atomic<int> savesStarted, saversLeft, nextScore;
    int lastSaved[4];   // the last save each saver made
    struct Row {
        int score, savesBefore;
        bool stored;
    } rows[16][256];
    std::atomic<int> count[16];
};

}   // namespace

TEST(StressLevelSaves, ScoresAndLevelSavesOnOneSetLoseNothing) {
    // Sixteen stations enter scores into a set while four supervisors save levels into it,
    // each into a slot of its own, on a slow share. A level save resets the table, so a row
    // stored before one may go; a row whose store began once the last save had begun (it
    // waited for that save's lock, or came after it) must be in the table, unless ten
    // higher rows are; every slot must hold its supervisor's last level.
    DescrambleTexts();
    const int rounds = StressCount(1, 5), scorers = 16, savers = 4, savesEach = StressCount(4, 12);
    int rowsStored = 0, rowsChecked = 0, lostRows = 0, lostLevels = 0, levelSaves = 0;
    for (int round = 0; round < rounds; ++round) {
        ProgramDir = MakeScratchDir();
        LevelSetName = "SADA.BLD";
        WriteFileBytes(SetPath(),
                       LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2),
                                                                   NumberedLevel(-3), NumberedLevel(-4)}));
        auto* board = static_cast<Board*>(
            mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(board, MAP_FAILED);
        new (board) Board();
        board->saversLeft = savers;
        for (int s = 0; s < savers; ++s) board->lastSaved[s] = -1;
        std::vector<pid_t> pids;
        for (int s = 0; s < savers; ++s)
            pids.push_back(ForkWorker(300, [&, s] {
                AnswerEveryBoxYes();
                for (int i = 0; i < savesEach; ++i) {
                    board->savesStarted++;
                    SaveLevelIntoSet(uint8_t(s + 1), NumberedLevel(100 * s + i));
                    board->lastSaved[s] = i;
                }
                board->saversLeft--;
            }));
        for (int k = 0; k < scorers; ++k)
            pids.push_back(ForkWorker(300, [&, k] {
                for (int n = 0, after = 0; n < 256 && after < 2; ++n) {
                    after += board->saversLeft == 0;
                    Board::Row& row = board->rows[k][n];
                    row.savesBefore = board->savesStarted;
                    row.score = 2000 + board->nextScore++;
                    HighScoreEntry e;
                    std::memset(&e, 0, sizeof e);
                    SetFieldText(e.Name, 31, "S" + std::to_string(row.score));
                    e.Score = row.score;
                    e.LevelReached = 1;
                    row.stored = StoreHighScore(e);
                    board->count[k]++;
                }
            }));
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);

        ASSERT_TRUE(ReadLevelSetHeader()) << "round " << round;
        const HighScoreEntry* table = CurrentLevelSetHeader.Scores;
        std::map<int, bool> inTable;
        for (int r = 0; r < 10; ++r) {
            EXPECT_TRUE(r == 0 || table[r - 1].Score >= table[r].Score)
                << "round " << round << ": the table is out of order";
            EXPECT_TRUE(table[r].Score < 2000 ||
                        FieldText(table[r].Name, 31) == "S" + std::to_string(table[r].Score));
            inTable[table[r].Score] = true;
        }
        const int total = board->savesStarted;
        for (int k = 0; k < scorers; ++k)
            for (int n = 0; n < board->count[k]; ++n) {
                const Board::Row& row = board->rows[k][n];
                rowsStored += row.stored;
                if (!row.stored || row.savesBefore != total) continue;
                ++rowsChecked;
                bool present = inTable.count(row.score) > 0, outranked = table[9].Score > row.score;
                lostRows += !present && !outranked;
                EXPECT_TRUE(present || outranked)
                    << "round " << round << ": the row of " << row.score << " is lost";
            }
        const std::string bytes = ReadFileBytes(SetPath());
        for (int s = 0; s < savers; ++s) {
            const LevelRecord expected = NumberedLevel(100 * s + board->lastSaved[s]);
            bool kept =
                bytes.size() >= size_t(s + 2) * LevelRecordSize &&
                std::memcmp(bytes.data() + (s + 1) * LevelRecordSize, &expected, sizeof expected) == 0;
            lostLevels += !kept;
            EXPECT_TRUE(kept) << "round " << round << ": slot " << s + 1 << " lost its last level";
        }
        levelSaves += total;
        munmap(board, sizeof(Board));
    }
    Figures(std::to_string(scorers) + " stations entering scores while " + std::to_string(savers) +
            " supervisors save levels into one set, " + std::to_string(rounds) +
            " rounds: " + std::to_string(levelSaves) + " level saves, " + std::to_string(rowsStored) +
            " rows stored, " + std::to_string(rowsChecked) + " of them after the last level save began; " +
            std::to_string(lostRows) + " rows and " + std::to_string(lostLevels) + " levels lost");
}
