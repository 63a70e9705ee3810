// The game's command line: the answers that end it at once, the command lines it refuses
// (a recording that would leave the game directory or write over a file among them), and
// the game directory it chooses (a directory named, a whole game beside it, or the
// player's own directory prepared from a build). The game runs without a display here,
// so it stops where it would open its window, with the directory already chosen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/data_files_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int CannotStart = 3;

struct GameRun {
    int status = -1;
    std::string out, err;
};

// The game at game with args, HOME at home and no display it could open a window on.
GameRun RunGame(const std::string& game, const std::string& home, const std::string& args,
                const std::string& environment = "") {
    std::string work = MakeScratchDir();
    std::string cmd = "env -u BLUDISTE_DIR -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY "
                      "SDL_VIDEODRIVER=none HOME='" +
                      home + "' " + environment + " '" + game + "' " + args + " >'" + work + "out' 2>'" +
                      work + "err' </dev/null";
    int rc = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = ReadFileBytes(work + "out");
    r.err = ReadFileBytes(work + "err");
    return r;
}

// The game with its data files beside it; as a build has it when build is true.
std::string PlaceGame(bool build) {
    std::string root = MakeScratchDir();
    fs::create_directories(root + "game");
    EXPECT_TRUE(CopyGameData(root + "game"));
    fs::copy_file(BLUDISTE_GAME, root + "game/bludiste");
    if (build) fs::copy_file(BLUDISTE_DATA_LIST, root + "game-data-files.txt");
    return root + "game/";
}

} // namespace

TEST(GameHost, HelpAndVersionAnswerAndEnd) {
    std::string home = MakeScratchDir();
    // In Czech where the locale's messages are Czech, else in English.
    struct Case {
        const char* locale;
        const char* starts;
    } cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=cs_CZ.UTF-8", "Použití: bludiste"},
        {"LC_ALL=cs_CZ.UTF-8 LANG=en_US.UTF-8", "Použití: bludiste"},
        {"LC_ALL= LC_MESSAGES=cs_CZ LANG=en_GB.UTF-8", "Použití: bludiste"},
        {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", "Usage: bludiste"},
        {"LC_ALL=C LANG=cs_CZ.UTF-8", "Usage: bludiste"},
        {"LC_ALL= LC_MESSAGES= LANG=", "Usage: bludiste"},
    };
    for (const Case& c : cases) {
        GameRun help = RunGame(BLUDISTE_GAME, home, "--help", c.locale);
        EXPECT_EQ(help.status, 0) << c.locale;
        EXPECT_EQ(help.out.rfind(c.starts, 0), 0u) << c.locale << ": " << help.out;
    }
    GameRun version = RunGame(BLUDISTE_GAME, home, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Bludiště 1.0\n");
    EXPECT_TRUE(fs::is_empty(home)) << "an answer prepares nothing";
}

TEST(GameHost, ACommandLineItCannotFollowIsRefused) {
    struct Case { const char* args; const char* says; } cases[] = {
        {"--hlep", "neznámá volba --hlep"},
        {"/tmp /var", "jen jeden"},
        {"/no/such/directory", "/no/such/directory neexistuje"},
    };
    for (const Case& c : cases) {
        std::string home = MakeScratchDir();
        GameRun r = RunGame(BLUDISTE_GAME, home, c.args);
        EXPECT_EQ(r.status, CannotStart) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(home)) << c.args;
    }
}

TEST(GameHost, TheGameDirectoryIsTheOneNamedTheWholeGameOrThePlayersOwn) {
    const std::string playerDir = ".local/share/bludiste";
    struct Case {
        const char* what;
        bool build;            // the game lies in a build's game directory
        bool nameEmptyDir;     // an empty directory is named on the command line
        bool prepared;         // the player's own directory is prepared
    } cases[] = {
        {"a build's game", true, false, true},
        {"a whole game copied somewhere", false, false, false},
        {"a directory named", true, true, false},
    };
    for (const Case& c : cases) {
        std::string home = MakeScratchDir(), named = MakeScratchDir();
        std::string game = PlaceGame(c.build);
        GameRun r = RunGame(game + "bludiste", home, c.nameEmptyDir ? "'" + named + "'" : "");
        // Without a display the game stops where it would open its window.
        EXPECT_EQ(r.status, CannotStart) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("není displej"), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(FileExists(home + playerDir + "/BLUDISTE.BLD"), c.prepared) << c.what;
        EXPECT_TRUE(fs::is_empty(named)) << c.what << ": a named directory is played as it is";
    }
}
