// The main menu through the runner: the highlight moved by arrows with wrap-around, hot
// keys that choose at once, the supervisor's hidden entry, the mouse rows, and the fresh game
// the menu prepares while none is in progress.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/settings.h"
#include "base/texts.h"
#include "records/level_set.h"
#include "shell/program.h"
#include "tests/test_support.h"

namespace {

// Skips both title screens; the menu is drawn and faded in when this has run.
const std::string ToMenu = ToMainMenu;

// The highlighted entry of a menu shot: the band left of the text is light blue (9) when
// highlighted and grey (7) when plain. 0 when no band or more than one is highlighted.
int Highlighted(const std::vector<uint8_t>& idx) {
    if (idx.size() != 640u * 480u) return -1;
    int found = 0;
    for (int k = 1; k <= 10; ++k) {
        int y = 214 + 20 * k + 8;
        uint8_t c = idx[size_t(y) * 640 + 218];
        if (c == 9) found = found == 0 ? k : -1;
        else if (c != 7) return -1;
    }
    return found;
}

int HighlightAfter(const std::string& keys, const std::string& extra = "") {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, ToMenu + keys + "idle\nshot menu\n", extra);
    EXPECT_EQ(run.status, 3) << run.log;
    return Highlighted(ReadShotIndices(run, "menu"));
}

} // namespace

TEST(MainMenu, ArrowsMoveTheHighlightAndWrapAround) {
    struct Case { const char* keys; int entry; } cases[] = {
        {"", 1}, {"key Down\n", 2}, {"key Up\n", 10}, {"key Up\nkey Down\n", 1},
        {"key Down 9\n", 10}, {"key Down 10\n", 1}, {"key Down 3\nkey Up 5\n", 9},
        {"key x\nkey F1\nkey KP+\n", 1},   // other keys are ignored
    };
    for (const Case& c : cases) EXPECT_EQ(HighlightAfter(c.keys), c.entry) << c.keys;
}

TEST(MainMenu, TheLastEntryAndItsHotKeysEndTheProgram) {
    // The exit screen waits for a key; then the program ends by itself (status 0).
    struct Case { const char* keys; int status; } cases[] = {
        {"key k\n", 0}, {"key K\n", 0}, {"key Escape\n", 0}, {"key Up\nkey Enter\n", 0},
        {"key Down 3\nkey Enter\n", 3},   // entry 4 has no hot key and does not end
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        RunResult run = RunScript(dir, ToMenu + c.keys + "wait 2000\nkey Space\nwait 1500\n");
        EXPECT_EQ(run.status, c.status) << c.keys << run.log;
        if (c.status == 0) {
            std::vector<std::string> screen = ReadScreenText(run);
            ASSERT_GE(screen.size(), 2u);
            EXPECT_EQ(screen[1], "Na shledanou!");
        }
    }
}

TEST(MainMenu, AHotKeyChoosesItsEntryAtOnce) {
    // The information page (I) comes up without Enter and goes back to the menu at a key;
    // the menu then shows the chosen entry highlighted.
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, ToMenu + "key i\nidle\nshot page\nkey Space\nidle\nshot menu\n");
    EXPECT_EQ(run.status, 3) << run.log;
    std::vector<uint8_t> page = ReadShotIndices(run, "page");
    ASSERT_EQ(page.size(), 640u * 480u);
    EXPECT_EQ(Highlighted(page), -1) << "the menu is gone";
    EXPECT_EQ(Highlighted(ReadShotIndices(run, "menu")), 8);
}

TEST(MainMenu, CtrlF11IsTheSupervisorsAlone) {
    // For a supervisor the hidden entry runs (the log viewer, which drops the Down typed
    // with it, until Escape) and the highlight stays where it was; for anybody else
    // Ctrl+F11 is nothing and Down moves on.
    const std::string keys = "key Down\nwait 200\nkey Ctrl+F11\nkey Down\nwait 2000\n";
    const std::string net = "--net-user novak --net-id 001A2B3C --remote";
    EXPECT_EQ(HighlightAfter(keys), 3);
    EXPECT_EQ(HighlightAfter(keys, net), 3);
    EXPECT_EQ(HighlightAfter(keys + "wait 1500\nkey Escape\nwait 2000\n", net + " --supervisor"), 2);
}

TEST(MainMenu, MouseRowsChooseUnderThePointer) {
    // Entry 10 ends the program (the exit screen then waits for a key: status 0); an
    // ignored press leaves the menu waiting (status 3); entry 9, the maze editor, is left
    // with K and comes back to the menu.
    struct Case { int x, y; int status; int highlight; const char* then; } cases[] = {
        {219, 433, 3, 1, ""}, {420, 433, 3, 1, ""}, {220, 433, 0, 0, ""}, {419, 414, 0, 0, ""},
        {220, 434, 3, 1, ""}, {300, 213, 3, 1, ""}, {300, 413, 3, 9, "wait 1500\nkey k\n"}, {300, 100, 3, 1, ""},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        std::string script = ToMenu + "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" +
                             c.then + "mouse 600 20\nidle\nshot after\nkey Space\nwait 1500\n";
        RunResult run = RunScript(dir, script);
        EXPECT_EQ(run.status, c.status) << c.x << "," << c.y << run.log;
        if (c.status == 3) {
            EXPECT_EQ(Highlighted(ReadShotIndices(run, "after")), c.highlight) << c.x << "," << c.y;
        }
    }
}

TEST(MainMenu, AClickWhosePressAndReleaseComeTogetherChooses) {
    // The press and its release reach the program between two of its polls: entry 10
    // ends the program, entry 9 opens the maze editor (left again with K).
    struct Case { int y; int status; int highlight; } cases[] = {{433, 0, 0}, {413, 3, 9}};
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        std::string script = ToMenu + "mouse 300 " + std::to_string(c.y) +
                             "\ndown left\nup left\nmouse 600 20\nwait 2500\nkey k\nidle\nshot after\n"
                             "key Space\nwait 1500\n";
        RunResult run = RunScript(dir, script);
        EXPECT_EQ(run.status, c.status) << c.y << run.log;
        if (c.status == 3) {
            EXPECT_EQ(Highlighted(ReadShotIndices(run, "after")), c.highlight) << c.y;
        }
    }
}

// The information page takes no clicks: one made on it is gone when the menu comes back,
// even where an entry lies under the pointer.
TEST(MainMenu, AClickOnTheInformationPageOpensNothingAfterIt) {
    const std::string onPage = ToMenu + "key i\nwait 1500\nmouse 300 342\nwait 100\n";
    std::string dir = MakeGameDirCopy();
    RunResult clicked =
        RunScript(dir, onPage + "down left\nwait 50\nup left\nwait 200\nkey Space\nwait 2500\nshot after\n");
    RunResult pointed = RunScript(dir, onPage + "wait 250\nkey Space\nwait 2500\nshot after\n");
    ASSERT_EQ(clicked.status, 3) << clicked.log;
    ASSERT_EQ(pointed.status, 3) << pointed.log;
    std::vector<uint8_t> menu = ReadShotIndices(pointed, "after");
    EXPECT_EQ(Highlighted(menu), 8);
    EXPECT_TRUE(ReadShotIndices(clicked, "after") == menu) << "the menu, as if no click had been made";
}

TEST(MainMenu, WithoutAMouseButtonsDoNothing) {
    std::string dir = MakeGameDirCopy();
    RunResult run = RunScript(dir, ToMenu + "click 300 433\nidle\nshot menu\n", "--no-mouse");
    EXPECT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(Highlighted(ReadShotIndices(run, "menu")), 1);
}

TEST(FreshGame, LevelOneOfTheSetWithLivesByDifficulty) {
    DescrambleTexts();
    ProgramDir = MakeGameDirCopy();
    LevelSetName = "BLUDISTE.BLD";
    // The start cells as the set's file holds them for level 1 (the record after the header).
    std::string set = ReadFileBytes(ProgramDir + LevelSetName);
    ASSERT_GE(set.size(), 2u * LevelRecordSize);
    StartPosition starts[5];
    std::memcpy(starts, set.data() + LevelRecordSize + offsetof(LevelRecord, Starts), sizeof starts);

    struct Case { bool inProgress; uint8_t difficulty; uint8_t lives; } cases[] = {
        {false, 1, 3}, {false, 2, 5}, {false, 3, 10}, {false, 0, 5}, {false, 7, 5},
        {true, 3, 4},   // a game in progress is left as it is
    };
    for (const Case& c : cases) {
        GameInProgress = c.inProgress;
        Settings.Difficulty = c.difficulty;
        GameState.CurrentLevel = 6;
        GameState.Score = 1234;
        GameState.Lives = 4;
        GameState.Difficulty = 9;
        GameState.Figures[PlayerFigure].TargetX = GameState.Figures[4].TargetX = -1;
        PrepareFreshGame();
        if (c.inProgress) {
            EXPECT_EQ(GameState.CurrentLevel, 6);
            EXPECT_EQ(GameState.Score, 1234);
            EXPECT_EQ(GameState.Lives, 4);
            EXPECT_EQ(GameState.Difficulty, 9);
            EXPECT_EQ(GameState.Figures[PlayerFigure].TargetX, -1);
            continue;
        }
        EXPECT_EQ(GameState.CurrentLevel, 1);
        EXPECT_EQ(GameState.Score, 0);
        EXPECT_EQ(GameState.Difficulty, c.difficulty);
        EXPECT_EQ(GameState.Lives, c.lives) << "difficulty " << int(c.difficulty);
        EXPECT_EQ(GameState.Figures[PlayerFigure].TargetX, starts[0].X);
        EXPECT_EQ(GameState.Figures[PlayerFigure].TargetY, starts[0].Y);
        EXPECT_EQ(GameState.Figures[PlayerFigure].WantedDir, starts[0].Direction);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(GameState.Figures[i].TargetX, starts[i].X) << i;
            EXPECT_EQ(GameState.Figures[i].TargetY, starts[i].Y) << i;
            EXPECT_EQ(GameState.Figures[i].WantedDir, starts[i].Direction) << i;
        }
    }
    GameInProgress = false;
    Settings.Difficulty = 2;
}
