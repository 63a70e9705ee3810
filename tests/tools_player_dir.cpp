// The player's directory as the game prepares it from the data files beside it (at every
// start without a directory, and for bludiste --prepare): what arrives there, what a
// rebuild may replace and what it never touches; and the tests' own copies of the build's
// data files, which take nothing else from the game directory either.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/texts.h"
#include "platform/host/set_notice.h"
#include "records/high_scores.h"
#include "records/level_set.h"
#include "shell/program.h"
#include "tests/data_files_support.h"
#include "tests/player_dir_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string PlayerSet = "BLUDISTE.BLD", BesideSet = "BLUDIS01.BLD";
const std::string StraySettings("\x06\x01\x00\x01\x00\x01", 6);

// A build as the preparation sees it: the game with the real build's data files beside it,
// their list, and the settings file of somebody who played in its game directory.
std::string MakeBuild() {
    std::string build = MakeScratchDir();
    fs::create_directories(build + "game");
    EXPECT_TRUE(CopyGameData(build + "game"));
    fs::copy_file(BLUDISTE_DATA_LIST, build + "game-data-files.txt");
    fs::copy_file(BLUDISTE_GAME, build + "game/bludiste");
    WriteFileBytes(build + "game/NASTAV.CFG", StraySettings);
    return build;
}

// What a rebuild makes of the build after a level source changed: the same set with one
// dot of level 1 gone (and so a level record of other bytes), and a read-me of other words.
void RebuildWithAChangedLevel(const std::string& build) {
    std::string set = ReadFileBytes(build + "game/" + PlayerSet);
    size_t grid = LevelRecordSize + offsetof(LevelRecord, Grid);
    size_t dot = set.find('\x01', grid);
    ASSERT_LT(dot, grid + GridCells);
    set[dot] = 0;
    WriteFileBytes(build + "game/" + PlayerSet, set);
    WriteFileBytes(build + "game/CTIMNE.TXT", ReadFileBytes(build + "game/CTIMNE.TXT") + "\r\n");
}

struct Prepared {
    int status = -1;
    std::string dir;      // what it printed: the player's directory
    std::string log;      // what it told on standard error
};

// The build's game preparing the player's directory (bludiste --prepare), with HOME at home
// and nothing else of the caller's environment that could name the directory; env is put
// in front of the command, args after the option.
Prepared Prepare(const std::string& build, const std::string& home, const std::string& env = "",
                 const std::string& args = "") {
    std::string work = MakeScratchDir();
    std::string homeDir = home.substr(0, home.find_last_not_of('/') + 1);
    std::string cmd = "env -u BLUDISTE_DIR -u XDG_DATA_HOME HOME='" + homeDir + "' " + env + " '" +
                      build + "game/bludiste' --prepare " + args + " >'" + work + "out' 2>'" + work + "err'";
    Prepared p;
    int rc = std::system(cmd.c_str());
    p.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    p.dir = ReadFileBytes(work + "out");
    if (!p.dir.empty() && p.dir.back() == '\n') p.dir.pop_back();
    p.log = ReadFileBytes(work + "err");
    return p;
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(PlayerDir, ARebuildLeavesThePlayersScoresAndFilesAsTheyWere) {
    std::string home = MakeScratchDir();
    std::string first = MakeBuild();
    Prepared p = Prepare(first, home);
    ASSERT_EQ(p.status, 0) << p.log;
    EXPECT_EQ(p.dir, home + ".local/share/bludiste");
    std::vector<std::string> expected = GameDataFiles();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(p.dir), expected) << "the stray settings of the build stay behind";
    for (const std::string& name : GameDataFiles())
        EXPECT_EQ(ReadFileBytes(p.dir + "/" + name), ReadFileBytes(first + "game/" + name)) << name;

    // The player plays: a score, his settings, a set of his own.
    EnterScore(p.dir, PlayerSet, 4321);
    const std::string settings("\x02\x00\x32\x03\x01\x00", 6);
    WriteFileBytes(p.dir + "/NASTAV.CFG", settings);
    WriteFileBytes(p.dir + "/MOJE.BLD", "my own levels");
    const std::string played = ReadFileBytes(p.dir + "/" + PlayerSet);

    // The next start of the same game finds the set with its own levels: nothing is new.
    p = Prepare(first, home);
    ASSERT_EQ(p.status, 0) << p.log;
    EXPECT_EQ(ReadFileBytes(p.dir + "/" + PlayerSet), played);
    EXPECT_FALSE(FileExists(p.dir + "/" + BesideSet)) << "the set that came is no new set";
    EXPECT_EQ(p.log, "");
    EXPECT_EQ(PendingNewSetNotice(p.dir + "/"), "");

    std::string second = MakeBuild();
    RebuildWithAChangedLevel(second);
    const std::string rebuilt = ReadFileBytes(second + "game/" + PlayerSet);
    ASSERT_NE(rebuilt, ReadFileBytes(first + "game/" + PlayerSet));
    for (int round = 1; round <= 2; ++round) {     // the second preparation finds it all done
        p = Prepare(second, home);
        ASSERT_EQ(p.status, 0) << p.log;
        EXPECT_EQ(ReadFileBytes(p.dir + "/" + PlayerSet), played) << "round " << round;
        EXPECT_EQ(ReadFileBytes(p.dir + "/" + BesideSet), rebuilt) << "round " << round;
        EXPECT_FALSE(FileExists(p.dir + "/BLUDIS02.BLD")) << "round " << round;
        EXPECT_EQ(ReadFileBytes(p.dir + "/CTIMNE.TXT"), ReadFileBytes(second + "game/CTIMNE.TXT"));
        EXPECT_EQ(ReadFileBytes(p.dir + "/NASTAV.CFG"), settings);
        EXPECT_EQ(ReadFileBytes(p.dir + "/MOJE.BLD"), "my own levels");
        // The new set beside his is told once, when it is put there: on the terminal, and
        // by the program's notice, which waits until the program has told it.
        EXPECT_EQ(p.log.find(BesideSet) != std::string::npos, round == 1)
            << "round " << round << ": " << p.log;
        EXPECT_EQ(PendingNewSetNotice(p.dir + "/"), round == 1 ? BesideSet : "") << "round " << round;
        ClearNewSetNotice(p.dir + "/");   // as the program does once it has told the player
    }

    // Once the player has played the set beside his own, the next new set goes beside both.
    EnterScore(p.dir, BesideSet, 1234);
    const std::string playedBeside = ReadFileBytes(p.dir + "/" + BesideSet);
    std::string third = MakeBuild();
    RebuildWithAChangedLevel(third);
    RebuildWithAChangedLevel(third);
    p = Prepare(third, home);
    ASSERT_EQ(p.status, 0) << p.log;
    EXPECT_EQ(ReadFileBytes(p.dir + "/" + PlayerSet), played);
    EXPECT_EQ(ReadFileBytes(p.dir + "/" + BesideSet), playedBeside);
    EXPECT_EQ(ReadFileBytes(p.dir + "/BLUDIS02.BLD"), ReadFileBytes(third + "game/" + PlayerSet));
    EXPECT_EQ(PendingNewSetNotice(p.dir + "/"), "BLUDIS02.BLD") << "a later new set is told again";
}

TEST(PlayerDir, ASetIsReplacedOnlyWhenItHoldsNothingOfThePlayers) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> play;
        bool replaced;
    } cases[] = {
        {"as it came", [](const std::string&) {}, true},
        {"a score entered", [](const std::string& dir) { EnterScore(dir, PlayerSet, 550); }, false},
        // What saving a level into a set that is not protected leaves: a fresh table under
        // the title of an open set, and the player's level.
        {"levels saved into an open set",
         [](const std::string& dir) {
             DescrambleTexts();
             ProgramDir = dir + "/";
             LevelSetName = PlayerSet;
             InitLevelSetHeader();
             ASSERT_TRUE(WriteLevelSetHeader());
         },
         false},
        {"cut short", [](const std::string& dir) {
             WriteFileBytes(dir + "/" + PlayerSet, ReadFileBytes(dir + "/" + PlayerSet).substr(0, 1000));
         }, false},
    };
    std::string first = MakeBuild(), second = MakeBuild();
    RebuildWithAChangedLevel(second);
    for (const Case& k : cases) {
        std::string home = MakeScratchDir();
        Prepared p = Prepare(first, home);
        ASSERT_EQ(p.status, 0) << k.what << ": " << p.log;
        k.play(p.dir);
        const std::string mine = ReadFileBytes(p.dir + "/" + PlayerSet);
        p = Prepare(second, home);
        ASSERT_EQ(p.status, 0) << k.what << ": " << p.log;
        const std::string shipped = ReadFileBytes(second + "game/" + PlayerSet);
        EXPECT_EQ(ReadFileBytes(p.dir + "/" + PlayerSet), k.replaced ? shipped : mine) << k.what;
        EXPECT_EQ(FileExists(p.dir + "/" + BesideSet), !k.replaced) << k.what;
        EXPECT_EQ(PendingNewSetNotice(p.dir + "/"), k.replaced ? "" : BesideSet) << k.what;
        if (!k.replaced) {
            EXPECT_EQ(ReadFileBytes(p.dir + "/" + BesideSet), shipped) << k.what;
        }
    }
}

// The new set's marker as the player's directory may hold it: only a regular file of his
// own that names a set lying there tells of one; nothing else is read as a marker, none
// hangs the reader, and one in the way of a new notice stops no preparation.
TEST(PlayerDir, OnlyThePlayersOwnMarkerNamingASetThereTellsOfIt) {
    const auto write = [](const std::string& text) {
        return [text](const std::string& marker) { WriteFileBytes(marker, text); };
    };
    struct Case {
        const char* what;
        std::function<void(const std::string& marker)> make;
        bool told;
        bool rootOnly = false;
    } cases[] = {
        {"as armed", write(BesideSet + "\n"), true},
        {"without the line's end", write(BesideSet), true},
        {"empty", write(""), false},
        {"a path up", write("../" + BesideSet + "\n"), false},
        {"a path down", write("x/" + BesideSet + "\n"), false},
        {"a set that is not there", write("BLUDIS07.BLD\n"), false},
        {"a file that is no set", write("CTIMNE.TXT\n"), false},
        {"two names", write(BesideSet + "\n" + PlayerSet + "\n"), false},
        {"bytes of no name", write(std::string(200, '\xFF')), false},
        {"a megabyte after the name", write(BesideSet + "\n" + std::string(1 << 20, 'x')), false},
        {"a directory", [](const std::string& marker) { fs::create_directory(marker); }, false},
        {"a pipe", [](const std::string& marker) { ASSERT_EQ(mkfifo(marker.c_str(), 0600), 0); }, false},
        {"a link to a good marker",
         [](const std::string& marker) {
             WriteFileBytes(marker + "-good", BesideSet + "\n");
             fs::create_symlink(marker + "-good", marker);
         },
         false},
        {"another user's",
         [](const std::string& marker) {
             WriteFileBytes(marker, BesideSet + "\n");
             ASSERT_EQ(chown(marker.c_str(), 65534, 65534), 0);
         },
         false, true},
    };
    for (const Case& k : cases) {
        if (k.rootOnly && geteuid() != 0) continue;
        std::string dir = MakeScratchDir();
        WriteFileBytes(dir + PlayerSet, "mine");
        WriteFileBytes(dir + BesideSet, "new");
        WriteFileBytes(dir + "CTIMNE.TXT", "read-me");
        k.make(dir + NewSetMarkerName);
        EXPECT_EQ(PendingNewSetNotice(dir), k.told ? BesideSet : "") << k.what;
        ClearNewSetNotice(dir);
        EXPECT_EQ(PendingNewSetNotice(dir), "") << k.what;
    }

    // A preparation that puts a new set beside his replaces a bad marker, and goes on
    // without one where a directory stands in its place.
    std::string first = MakeBuild(), second = MakeBuild();
    RebuildWithAChangedLevel(second);
    for (bool directory : {false, true}) {
        std::string home = MakeScratchDir();
        Prepared p = Prepare(first, home);
        ASSERT_EQ(p.status, 0) << p.log;
        EnterScore(p.dir, PlayerSet, 550);
        const std::string marker = p.dir + "/" + NewSetMarkerName;
        if (directory) fs::create_directory(marker);
        else WriteFileBytes(marker, std::string(200, '\xFF'));
        p = Prepare(second, home);
        ASSERT_EQ(p.status, 0) << p.log;
        EXPECT_EQ(ReadFileBytes(p.dir + "/" + BesideSet), ReadFileBytes(second + "game/" + PlayerSet));
        EXPECT_NE(p.log.find(BesideSet), std::string::npos) << p.log;
        EXPECT_EQ(PendingNewSetNotice(p.dir + "/"), directory ? "" : BesideSet) << "directory " << directory;
    }
}

TEST(PlayerDir, TheDirectoryIsTheOneNamedAndNeverInsideTheBuild) {
    std::string build = MakeBuild();
    struct Case {
        const char* what;
        std::string env, args, dir;     // dir relative to HOME; empty: refused
    } cases[] = {
        {"default", "", "", ".local/share/bludiste"},
        {"data home", "XDG_DATA_HOME=\"$HOME/data\"", "", "data/bludiste"},
        {"environment", "BLUDISTE_DIR=\"$HOME/hry\"", "", "hry"},
        {"argument before environment", "BLUDISTE_DIR=\"$HOME/hry\"", "\"$HOME/moje hry\"", "moje hry"},
        {"inside the build", "", "'" + build + "game/player'", ""},
        {"the build's game directory", "BLUDISTE_DIR='" + build + "game/.'", "", ""},
    };
    const std::vector<std::string> buildGame = Listing(build + "game");
    for (const Case& k : cases) {
        std::string home = MakeScratchDir();
        std::string env = k.env, args = k.args;
        for (std::string* s : {&env, &args})
            for (size_t at; (at = s->find("$HOME/")) != std::string::npos;) s->replace(at, 6, home);
        Prepared p = Prepare(build, home, env, args);
        if (k.dir.empty()) {
            EXPECT_NE(p.status, 0) << k.what;
            EXPECT_NE(p.log.find("uvnitř sestavení"), std::string::npos) << k.what << ": " << p.log;
            EXPECT_EQ(Listing(build + "game"), buildGame) << k.what;
        } else {
            EXPECT_EQ(p.status, 0) << k.what << ": " << p.log;
            EXPECT_EQ(p.dir, home + k.dir) << k.what;
            EXPECT_TRUE(FileExists(home + k.dir + "/" + PlayerSet)) << k.what;
        }
    }
}

TEST(GameData, TheTestsCopiesHoldTheDataFilesAndNothingElse) {
    std::string build = MakeBuild();
    std::string copy = MakeScratchDir();
    ASSERT_TRUE(CopyGameData(copy, build + "game"));
    std::vector<std::string> names = GameDataFiles();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Listing(copy), names);
    EXPECT_FALSE(CopyGameData(MakeScratchDir(), MakeScratchDir())) << "an empty game directory";
}
