// Under a file-size limit (ulimit -f) below the usage log's size: the game and the runner
// ignore the signal the kernel sends for a write past it, so the write fails and takes the
// program's own failure paths. The runner's station starts, plays, saves a game and ends
// with its normal status, its log records cut back; a saved game past the limit fails and
// keeps the old file; the game's host side reports a copy it could not make.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/game_state.h"
#include "network/identity.h"
#include "platform/headless/headless.h"
#include "platform/host/host_signals.h"
#include "records/saved_games.h"
#include "tests/level_dialog_support.h"
#include "tests/stress_support.h"

namespace {

// Below the saved games' 5490 bytes; the station's run, whose runner writes its sound
// beside it, has one of 8 MiB under a log larger than that.
constexpr uint64_t Limit = 4096, StationLimit = 8 << 20;

// Runs body in a child process under the limit, the signal as a fresh process has it.
int UnderTheLimit(const std::function<int()>& body, uint64_t limit = Limit) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit r{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(100);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

std::string OldSavedGames() {
    SavedGameSlot slots[SlotCount];
    std::memset(slots, 0, sizeof slots);
    SetFieldText(slots[0].Name, SlotNameLength, "Stara hra");
    Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(slots), sizeof slots);
    return std::string(reinterpret_cast<const char*>(slots), sizeof slots);
}

}   // namespace

TEST(FileSizeLimit, AStationPlaysSavesAndEndsAsUsual) {
    DescrambleTexts();
    const std::string dir =
        GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)}));
    // A log past the limit: every record a station adds lies beyond it.
    std::string log;
    for (uint64_t i = 0; log.size() <= StationLimit; ++i) log += std::string(UsageLogRecordSize, char(i));
    WriteFileBytes(dir + "PROVOZ.LOG", log);
    WriteFileBytes(dir + "00000101.HRY", OldSavedGames());
    const std::string script =
        NewGame +
        "key Escape\nwait 2500\nkey u\nwait 1500\nkey 0\nwait 200\ntype A\nkey Enter\n"
        "wait 1500\nkey Enter\nwait 2500\nkey Escape\nwait 2500\nkey k\nwait 4000\nkey Space\nwait 3000\n";
    const std::string work = MakeScratchDir();
    int status = UnderTheLimit([&] { return RunStation(dir, work, 1, script).status; }, StationLimit);
    EXPECT_EQ(status, 0) << ReadFileBytes(work + "log.txt");
    EXPECT_TRUE(ReadFileBytes(dir + "PROVOZ.LOG") == log) << "each record cut back";
    SavedGameSlot slots[SlotCount];
    ProgramDir = dir;
    OnNetworkDrive = true;
    UserId = "00000101";
    ReadSavedGames(slots);
    OnNetworkDrive = false;
    // The new name is typed in front of the old one.
    EXPECT_EQ(FieldText(slots[0].Name, SlotNameLength), "AStara hra") << "the game saved beside it";
    int others = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        others += e.path().filename().string().find(".$") != std::string::npos;
    EXPECT_EQ(others, 0) << "no temporary file left";
}

TEST(FileSizeLimit, ASavedGamePastTheLimitFailsAndKeepsTheOldFile) {
    // The saved games (5490 bytes) do not fit under a smaller limit: the write fails, which
    // the saved-games screen reports with notice 15 (SavedGames tests it), and the old file
    // stays.
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    const std::string games = OldSavedGames();
    WriteFileBytes(ProgramDir + "ULOZENE.HRY", games);
    int status = UnderTheLimit([] {
        IgnoreFileSizeSignal();
        SavedGameSlot slots[SlotCount];
        ReadSavedGames(slots);
        SetFieldText(slots[3].Name, SlotNameLength, "Nova hra");
        return WriteSavedGames(slots) ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "1: reported written; 1000 + n: ended by signal n";
    EXPECT_TRUE(ReadFileBytes(ProgramDir + "ULOZENE.HRY") == games);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(ProgramDir), std::filesystem::directory_iterator()),
        1)
        << "no temporary file left";
}

TEST(FileSizeLimit, TheGamesHostSideReportsACopyItCannotMake) {
    // Preparing the player's directory copies the data files, all past the limit.
    const std::string home = MakeScratchDir(), player = MakeScratchDir() + "hra";
    int status = UnderTheLimit([&] {
        std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=none HOME='" + home + "' '" + BLUDISTE_GAME +
                          "' --prepare '" + player + "' >/dev/null 2>&1 </dev/null";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : 1000 + WTERMSIG(rc);
    });
    EXPECT_EQ(status, 3) << "the game's status for a start it cannot make (1000 + n: ended by signal n)";
}
