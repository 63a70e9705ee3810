// Sixteen stations on one directory at once, on a slow share: each plays a short game,
// enters its score into the shared table when it still makes the table, saves a game into
// its own saved-games file and logs its run, while other stations save the settings and
// levels of one set over and over. Afterwards every file is whole: the table holds the
// first four scores in order, the log every start and end, each saved-games file its game,
// the settings one whole save, the set its levels old or new.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <set>
#include <string>

#include "base/program_values.h"
#include "base/settings.h"
#include "platform/headless/headless.h"
#include "records/level_save.h"
#include "records/saved_games.h"
#include "tests/stress_support.h"

namespace {

// Station k's name: letters that are no hot key of the main menu, so that nothing typed can
// reach the menu as a choice.
std::string PlayerName(int k) { return std::string("Bob") + "abcdfghjlmoqvwxyz"[k % 17]; }

// A game of two big dots (10 points), the name typed and taken with the tick button, the
// table left with Space, the game saved into slot 0, the program ended. A station whose
// score no longer makes the table sees the table at once: the name comes while it fades in
// and is dropped, the click closes it, and Space does nothing in the menu.
std::string StationScript(int k) {
    // Only the first stations to store their score get the name dialog; the others see the
    // table at once. The name and its Enter come at one instant, so that where the table
    // takes the first letter, the menu drops the rest when it has faded in (a click would
    // wait in the mouse driver and open a menu entry). The waits are generous: on a slow
    // share an open that finds the file held waits on the station's own clock too.
    return NewGame + "key Right\nwait 9000\ntype " + PlayerName(k) +
           "\nkey Enter\nwait 5000\nkey Space\nwait 4000\nkey Space\nwait 4000\n"
           "key u\nwait 3000\nkey 0\nwait 400\ntype Hra\nkey Enter\nwait 4000\n"
           "key k\nwait 4000\nkey Space\nwait 3000\n";
}

struct Savers {
    std::atomic<int> stop;
    std::atomic<int> written, failed, levels;
};

} // namespace

TEST(StressStations, SixteenStationsPlayLogAndSaveAtOnce) {
    const int rounds = StressCount(1, 5), stations = 16, savers = 4;
    DescrambleTexts();
    int good = 0, tables = 0, logs = 0, savedGames = 0, saved = 0, failedSaves = 0, settingsWhole = 0;
    int setsWhole = 0, levelSaves = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string set = LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)});
        std::string dir = GameDirWith(set), work = MakeScratchDir();
        ProgramDir = dir;
        WriteFileBytes(dir + "NASTAV.CFG", std::string("\x01\x00\x32\x02\x01\x00", 6));
        auto* shared = static_cast<Savers*>(mmap(nullptr, sizeof(Savers), PROT_READ | PROT_WRITE,
                                                 MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(shared, MAP_FAILED);
        new (shared) Savers();
        std::vector<pid_t> pids;
        // Levels saved into a set of their own (saving into the game's set would reset its
        // table), through the level dialog's save with every question answered yes.
        LevelSetName = "UROVNE.BLD";
        WriteFileBytes(dir + LevelSetName,
                       LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1), NumberedLevel(-2), NumberedLevel(-3)}));
        for (int s = 0; s < savers; ++s)
            pids.push_back(ForkWorker(300, [&, s] {
                AnswerEveryBoxYes();
                for (int i = s; !shared->stop; i += savers) {
                    SaveLevelIntoSet(uint8_t(1 + i % 3), NumberedLevel(i));
                    shared->levels++;
                }
            }));
        for (int s = 0; s < savers; ++s)
            pids.push_back(ForkWorker(300, [&, s] {
                for (int i = 0; !shared->stop; ++i) {
                    const uint8_t values[6] = {uint8_t(s), 0, uint8_t(i % 51), uint8_t(1 + i % 3), 1, 0};
                    std::memcpy(SettingsBytes(), values, 6);
                    (WriteSettings() ? shared->written : shared->failed)++;
                }
            }));
        std::vector<RunResult> runs(static_cast<size_t>(stations));
        std::vector<std::thread> threads;
        for (int k = 0; k < stations; ++k)
            threads.emplace_back([&, k] {
                runs[size_t(k)] = RunStation(dir, work + std::to_string(k) + "/", k + 1, StationScript(k), "--slow-files 200");
            });
        for (std::thread& t : threads) t.join();
        shared->stop = 1;
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);

        for (const RunResult& run : runs) {
            good += run.status == 0;
            EXPECT_EQ(run.status, 0) << run.log;
        }
        // The table: rows 1 to 6 as they were, behind them the first four stations that
        // stored their 10 points, each once; the level untouched.
        LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
        std::string after = ReadFileBytes(dir + "BLUDISTE.BLD");
        bool table = HasLevelSetSignature(header) && after.size() == set.size() &&
                     after.compare(LevelRecordSize, std::string::npos, set, LevelRecordSize) == 0;
        std::set<std::string> names;
        for (int r = 0; r < 10; ++r) {
            std::string name = FieldText(header.Scores[r].Name, 31);
            if (r < 6) table = table && name == "Row " + std::to_string(r + 1);
            else table = table && header.Scores[r].Score == 10 && name.rfind("Bob", 0) == 0 && names.insert(name).second;
        }
        tables += table;
        EXPECT_TRUE(table) << "round " << round;
        LogTally log = ReadLogTally(dir + "PROVOZ.LOG");
        bool logWhole = log.whole && log.bad == 0 && log.records == 2 * stations && StationsComplete(log, 1, stations) == stations;
        logs += logWhole;
        EXPECT_TRUE(logWhole) << "round " << round;
        std::string levelProblem = NumberedLevelsProblem(dir + "UROVNE.BLD", 1 << 15);
        setsWhole += levelProblem.empty();
        EXPECT_EQ(levelProblem, "") << "round " << round;
        levelSaves += shared->levels;
        int games = 0;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() != ".HRY") continue;
            std::string bytes = ReadFileBytes(e.path().string());
            SavedGameSlot slots[SlotCount];
            std::memcpy(slots, bytes.data(), bytes.size() == sizeof slots ? sizeof slots : 0);
            Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(slots), sizeof slots);
            games += bytes.size() == sizeof slots && FieldText(slots[0].Name, SlotNameLength) == "Hra";
        }
        savedGames += games;
        EXPECT_EQ(games, stations) << "round " << round;
        std::string settings = ReadFileBytes(dir + "NASTAV.CFG");
        bool whole = settings.size() == 6 && uint8_t(settings[0]) < savers;
        settingsWhole += whole;
        EXPECT_TRUE(whole) << "round " << round;
        EXPECT_EQ(shared->failed, 0);
        saved += shared->written;
        failedSaves += shared->failed;
        munmap(shared, sizeof(Savers));
    }
    Figures(std::to_string(stations) + " stations at once on a slow share, " + std::to_string(rounds) + " rounds: " +
            std::to_string(good) + " of " + std::to_string(rounds * stations) + " runs ended well; " + std::to_string(tables) +
            " tables, " + std::to_string(logs) + " logs, " + std::to_string(savedGames) + " saved-games files and " +
            std::to_string(settingsWhole) + " settings files and " + std::to_string(setsWhole) + " level sets whole; " +
            std::to_string(saved) + " settings saves beside them, " + std::to_string(failedSaves) + " reported failed, " +
            std::to_string(levelSaves) + " level saves");
}

TEST(StressStations, SixteenStationsSaveIntoANewSetAtOnce) {
    // The set is not there: every station finds it missing and makes it, and every level
    // must be in it afterwards (a create that emptied the file would lose the others').
    const int rounds = StressCount(3, 50), stations = 16;
    DescrambleTexts();
    int complete = 0, levels = 0;
    for (int round = 0; round < rounds; ++round) {
        ProgramDir = MakeScratchDir();
        LevelSetName = "NOVA.BLD";
        std::vector<pid_t> pids;
        for (int k = 0; k < stations; ++k) {
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                HeadlessSetFileDelay(1000);
                AnswerEveryBoxYes();
                SaveLevelIntoSet(uint8_t(k + 1), NumberedLevel(k));
                _exit(0);
            }
            pids.push_back(pid);
        }
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        std::string bytes = ReadFileBytes(ProgramDir + LevelSetName);
        int found = 0;
        for (int k = 0; k < stations && bytes.size() == size_t(stations + 1) * LevelRecordSize; ++k) {
            LevelRecord expected = NumberedLevel(k);
            found += std::memcmp(bytes.data() + (k + 1) * LevelRecordSize, &expected, sizeof expected) == 0;
        }
        bool whole = found == stations && HasLevelSetSignature(ReadHeader(ProgramDir + LevelSetName));
        complete += whole;
        levels += found;
        EXPECT_TRUE(whole) << "round " << round << ": " << found << " levels";
    }
    Figures(std::to_string(stations) + " stations saving into a set that is not there, " + std::to_string(rounds) +
            " rounds: " + std::to_string(levels) + " of " + std::to_string(rounds * stations) + " levels in it, " +
            std::to_string(complete) + " sets whole");
}
