// How much faster than real time the runner plays a game: ten minutes of play, steered
// with an arrow key every second, on a level where the player eats, bonus items come and
// go and the four pursuers roam a part of the board of their own (so the game never ends).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/runner_timing.h"
#include "records/level_set.h"
#include "base/texts.h"

namespace fs = std::filesystem;

namespace {

constexpr int PlaySeconds = 600;
constexpr int ToPlayMs = 1000 + 2000 + 2000 + 6500;   // title screens, menu, ready banners

// Corridors on the odd rows and columns: the player's part left, the pursuers' right, walls
// between; one dot shut in the top left corner keeps the level from being completed.
LevelRecord BenchLevel(const std::string& defaultSet) {
    LevelRecord level;
    std::memset(&level, 0, sizeof level);
    if (defaultSet.size() >= 2u * LevelRecordSize)
        std::memcpy(level.Tiles, defaultSet.data() + LevelRecordSize + 2, sizeof level.Tiles);
    level.Marker = LevelMarker;
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            bool lattice = r >= 1 && r <= 15 && (r % 2 == 1 || c % 2 == 1);
            bool player = c >= 1 && c <= 11, pursuers = c >= 15 && c <= 23;
            uint8_t code = 4;
            if (lattice && player) code = (r + c) % 7 == 0 ? 2 : 1;
            if (lattice && pursuers) code = 0;
            level.Grid[r * GridColumns + c] = code;
        }
    level.Grid[0] = 1;
    const int cells[5][2] = {{1, 1}, {15, 1}, {23, 1}, {15, 15}, {23, 15}};
    for (int i = 0; i < 5; ++i) {
        level.Grid[cells[i][1] * GridColumns + cells[i][0]] = 0;
        level.Starts[i] = StartPosition{int16_t(8 + 24 * cells[i][0]), int16_t(40 + 24 * cells[i][1]),
                                        int16_t(i == 0 ? 3 : 1 + i % 4)};
    }
    return level;
}

std::string PlayScript() {
    static const char* const keys[] = {"Right", "Down", "Left", "Up", "Right", "Right", "Down", "Down",
                                       "Left", "Down", "Right", "Up", "Up", "Left", "Left", "Down"};
    std::string script = "wait 1000\nkey Space\nwait 2000\nkey Space\nwait 2000\nkey s\nwait 6500\n";
    for (int s = 0; s < PlaySeconds; ++s) script += std::string("key ") + keys[s % 16] + "\nwait 1000\n";
    return script;
}

void RunnerPlayTenMinutes(benchmark::State& state) {
    fs::path work = MakeBenchWork("game");

    std::ifstream in(fs::path(BLUDISTE_GAME_DIR) / "BLUDISTE.BLD", std::ios::binary);
    std::string defaultSet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DescrambleTexts();
    InitLevelSetHeader();
    LevelSetHeader header = CurrentLevelSetHeader;
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    LevelRecord level = BenchLevel(defaultSet);
    {
        std::ofstream set(work / "game" / "BLUDISTE.BLD", std::ios::binary | std::ios::trunc);
        set.write(reinterpret_cast<const char*>(&header), sizeof header);
        set.write(reinterpret_cast<const char*>(&level), sizeof level);
    }
    std::ofstream(work / "script.txt") << PlayScript();
    TimeRunnerScript(state, work, ToPlayMs / 1000.0 + PlaySeconds);
}

} // namespace

BENCHMARK(RunnerPlayTenMinutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
