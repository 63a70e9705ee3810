// Level saves that lose nothing: a save killed at every call that changes a file, and one
// whose every such call fails in turn with each error a disk gives (an overwrite, an
// extension, a new set, a protected set's table); a full disk. Every time the set is its
// old bytes or the new ones, and the notice is shown exactly when it is the old ones.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_values.h"
#include "platform/headless/headless.h"
#include "records/level_save.h"
#include "tests/level_dialog_support.h"
#include "tests/stress_support.h"

namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* what;
    std::string old;          // the set before the save; empty: not there
    uint8_t n;
    LevelRecord level;
};

LevelSetHeader ProtectedHeader() {
    LevelSetHeader header = HeaderWithScores(LowScores);
    SetFieldText(header.Title, TitleLength, GetMessage(MsgProtectedTitle));
    return header;
}

std::vector<Scenario> Scenarios() {
    const std::string three = LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)});
    std::vector<Scenario> list = {
        {"an overwrite", three, 2, NumberedLevel(7)},
        {"an extension", three, 7, NumberedLevel(8)},
        {"a new set", "", 3, NumberedLevel(9)},
        {"a protected set's table", LevelSetBytes(ProtectedHeader(), {NumberedLevel(-1)}), 2, NumberedLevel(10)},
    };
    if (StressLong()) {
        // A set whose last record was cut short, and the last slot of all.
        list.push_back({"an extension past a torn record", three.substr(0, three.size() - 100), 5, NumberedLevel(11)});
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
    return WEXITSTATUS(status) == 0 ? SaveEnd::Saved : WEXITSTATUS(status) == 1 ? SaveEnd::Notice : SaveEnd::Other;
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
    std::string fresh;       // the set a whole save leaves
    uint32_t calls = 0;      // the calls that change a file in a whole save
};

WholeRun WholeSave(const Scenario& s) {
    WholeRun run;
    PutOld(s);
    EXPECT_EQ(SaveInChild(s, 0, 0), SaveEnd::Saved) << s.what;
    run.fresh = ReadFileBytes(SetPath());
    run.calls = *ChangesSeen();
    return run;
}

} // namespace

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
            EXPECT_TRUE(verdict == "old" || verdict == "new") << s.what << ", killed at call " << k << ": " << verdict;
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
                const std::string where = std::string(s.what) + ", error " + std::to_string(error) + " at call " + std::to_string(k);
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
            EXPECT_LE(late, 1) << s.what << ", error " << error << ": only the directory's commit comes after the rename";
        }
    }
    Figures("level saves with a failing call: " + std::to_string(faults) + " injected errors, " + std::to_string(notices) +
            " left the old set with the notice, " + std::to_string(harmless) + " lost nothing and said nothing, " +
            std::to_string(uncommitted) + " failed the directory's commit after the rename (new set, notice shown)");
}

TEST(StressLevelSaves, AFullDiskLeavesTheOldSetAndSaysSo) {
    DescrambleTexts();
    const int rounds = StressCount(1, 10);
    int status = OnSmallDisk(256 << 10, [&](SmallDisk& disk) {
        ProgramDir = disk.dir;
        LevelSetName = "SADA.BLD";
        const std::string set = LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)});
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
