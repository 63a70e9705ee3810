// A run killed at random moments while it saves game after game: the saved-games file
// is always one the program wrote whole, the old one or a new one, never a torn one.
// BLUDISTE_KILL_ROUNDS sets the number of kills (bench/saves_kill.sh runs many).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "base/strings.h"
#include "records/saved_games.h"
#include "tests/game_support.h"

namespace {

constexpr int Cycles = 4;                 // games a run plays, three saves each
constexpr int SavesPerRun = 3 * Cycles;

// Save n (from 1) goes into slot (n - 1) mod 10 under the name "H<n>"; before the first,
// slot j holds "Stary j".
std::string ExpectedName(int saves, int slot) {
    for (int n = saves; n >= 1; --n)
        if ((n - 1) % SlotCount == slot) return std::string("H").append(std::to_string(n));
    return std::string("Stary ").append(std::to_string(slot));
}

std::string Script() {
    std::string script = std::string(ToMainMenu) + "key s\nwait 6500\nkey Escape\nwait 2500\n";
    for (int n = 1; n <= SavesPerRun; ++n) {
        script += "key u\nwait 1500\nkey " + std::to_string((n - 1) % SlotCount) +
                  "\nwait 200\nkey Ctrl+Delete\ntype H" + std::to_string(n) + "\nkey Enter\nwait 2500\n";
        // The three saves of a game used: a new one (answering the question with Enter).
        if (n % 3 == 0) script += "key s\nwait 1500\nkey Enter\nwait 6500\nkey Escape\nwait 2500\n";
    }
    return script;
}

std::string InitialFile(const LevelRecord& level) {
    SavedGameSlot slots[SlotCount];
    std::memset(slots, 0, sizeof slots);
    for (int j = 0; j < SlotCount; ++j) {
        SetFieldText(slots[j].Name, SlotNameLength, "Stary " + std::to_string(j));
        SetFieldText(slots[j].LevelSet, LevelSetNameLength, "BLUDISTE.BLD");
        slots[j].Level = 1;
        slots[j].Lives = 5;
        std::memcpy(slots[j].Grid, level.Grid, GridCells);
    }
    Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(slots), SavedGamesFileSize);
    return std::string(reinterpret_cast<const char*>(slots), SavedGamesFileSize);
}

// How many saves the file holds, or -1 when it is none of the files the run wrote.
int SavesInFile(const std::string& bytes) {
    if (bytes.size() != SavedGamesFileSize) return -1;
    SavedGameSlot slots[SlotCount];
    std::memcpy(slots, bytes.data(), SavedGamesFileSize);
    Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(slots), SavedGamesFileSize);
    for (int n = 0; n <= SavesPerRun; ++n) {
        bool all = true;
        for (int j = 0; j < SlotCount && all; ++j)
            all = FieldText(slots[j].Name, SlotNameLength) == ExpectedName(n, j) && slots[j].Level == 1 &&
                  FieldText(slots[j].LevelSet, LevelSetNameLength) == "BLUDISTE.BLD";
        if (all) return n;
    }
    return -1;
}

int Rounds() {
    const char* text = std::getenv("BLUDISTE_KILL_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 12;
}

} // namespace

TEST(SavedGamesKill, AKilledRunLeavesAWholeFile) {
    DescrambleTexts();
    const LevelRecord level = CorridorLevel();
    const std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    const std::string initial = InitialFile(level), work = MakeScratchDir();
    const std::string script = work + "script.txt";
    WriteFileBytes(script, Script());
    const std::string run = "'" + std::string(BLUDISTE_RUNNER) + "' --dir '" + dir + "' --script '" + script +
                            "' --out '" + work + "' >/dev/null 2>&1";

    // A whole run first: all its saves reach the file. Its length sets the range of the
    // moments at which the later runs are killed.
    WriteFileBytes(dir + "ULOZENE.HRY", initial);
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(("timeout -k 5 120 " + run).c_str()), 3 << 8);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(SavesInFile(ReadFileBytes(dir + "ULOZENE.HRY")), SavesPerRun);

    std::mt19937 random(20261224);
    std::uniform_real_distribution<double> moment(0.0, seconds * 1.1);
    int killed = 0, leftovers = 0, histogram[SavesPerRun + 1] = {};
    const int rounds = Rounds();
    for (int r = 0; r < rounds; ++r) {
        WriteFileBytes(dir + "ULOZENE.HRY", initial);
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.4f", moment(random));
        int status = std::system(("timeout -s KILL " + std::string(limit) + " " + run).c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 128 + 9) ++killed;
        int saves = SavesInFile(ReadFileBytes(dir + "ULOZENE.HRY"));
        ASSERT_GE(saves, 0) << "round " << r << ", killed after " << limit << " s: a torn file";
        ++histogram[saves];
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().find(".$") != std::string::npos) {
                ++leftovers;
                std::filesystem::remove(entry.path());
            }
    }
    std::string spread;
    for (int n = 0; n <= SavesPerRun; ++n) spread.append(" ").append(std::to_string(histogram[n]));
    std::printf("[ figures  ] a whole run %.3f s, %d saves; %d rounds, %d killed, %d temporary files left;"
                " rounds by saves in the file (0-%d):%s\n",
                seconds, SavesPerRun, rounds, killed, leftovers, SavesPerRun, spread.c_str());
}
