// The high-score name dialog after a finished game (what accepts, what cancels, what
// keeps it open) and the table screen's switch to the user names, through the runner.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/strings.h"
#include "tests/game_support.h"

namespace {

// Two big dots right of the player: the game ends with 10 points and the name dialog.
std::string FinishedGameDir() {
    return GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)}));
}
const std::string ToNameDialog = NewGame + "key Right\nwait 6500\n";

bool NameDialogShown(const Shot& shot) {
    // The grey panel with its green title band and the sunken name field.
    return ShotPixel(shot, 120, 250) == 15 && ShotPixel(shot, 124, 200) == 2 && ShotPixel(shot, 241, 265) == 8 &&
           ShotPixel(shot, 300, 265) != 2;
}

} // namespace

TEST(HighScoreDialog, WhatAcceptsAndWhatCancels) {
    struct Case {
        const char* what;
        std::string actions;   // after the dialog has opened
        bool openBetween;      // the dialog is still open at the shot "between"
        bool written;
    } cases[] = {
        {"Enter on an empty name keeps the dialog, Escape cancels",
         "key Enter\nwait 400\nshot between\ntype Eva\nkey Escape\n", true, false},
        {"the tick on an empty name does nothing, Enter accepts",
         "click 380 297\nwait 400\nshot between\ntype Eva\nkey Enter\n", true, true},
        {"the tick accepts a name", "type Eva\nwait 200\nshot between\nclick 380 297\n", true, true},
        {"the cross cancels", "type Eva\nwait 200\nshot between\nclick 260 297\n", true, false},
        {"a click elsewhere keeps the dialog",
         "type Eva\nwait 300\nclick 450 230\nwait 400\nshot between\nkey Enter\n", true, true},
        // What remote desktops and touchpads send: a press and its release at once.
        {"a 0 ms click on the tick", "type Eva\nwait 200\nshot between\nmouse 380 297\ndown left\nup left\n",
         true, true},
        {"a 10 ms click on the tick",
         "type Eva\nwait 200\nshot between\nmouse 380 297\ndown left\nwait 10\nup left\n", true, true},
        // The line editor takes a key a displayed frame: the click follows the third key's frame
        // (20 ms passed or failed with the frame's phase, by when the game was started).
        {"a 0 ms click on the tick as the name is typed",
         "shot between\ntype Eva\nwait 60\nmouse 380 297\ndown left\nup left\n", true, true},
        {"a 0 ms click on the cross", "type Eva\nwait 200\nshot between\nmouse 260 297\ndown left\nup left\n",
         true, false},
    };
    for (const Case& k : cases) {
        std::string dir = FinishedGameDir();
        std::string before = ReadFileBytes(dir + "BLUDISTE.BLD");
        RunResult run = RunLimited(dir, MakeScratchDir(), ToNameDialog + k.actions + "wait 3000\nshot table\n");
        ASSERT_EQ(run.status, 3) << k.what << "\n" << run.log;
        EXPECT_EQ(NameDialogShown(ReadShotIndices(run, "between")), k.openBetween) << k.what;
        LevelSetHeader header = ReadHeader(dir + "BLUDISTE.BLD");
        if (k.written) {
            EXPECT_EQ(FieldText(header.Scores[6].Name, 31), "Eva") << k.what;
            EXPECT_EQ(header.Scores[6].Score, 10) << k.what;
            EXPECT_TRUE(TableRowShows(ReadShotIndices(run, "table"), 6, "Eva")) << k.what;
        } else {
            EXPECT_EQ(ReadFileBytes(dir + "BLUDISTE.BLD"), before) << k.what << ": nothing may be written";
            EXPECT_TRUE(TableRowShows(ReadShotIndices(run, "table"), 6, "Row 7")) << k.what;
        }
    }
}

TEST(HighScoreTable, SupervisorSwitchesToUserNamesOthersLeave) {
    LevelSetHeader header = HeaderWithScores(LowScores);
    for (int i = 0; i < 10; ++i) {
        std::string user = "stanice" + std::to_string(i + 1) + std::string(40, 'x');   // longer than 31
        SetFieldText(header.Scores[i].User, ScoreUserLength, user);
    }
    std::string bytes = LevelSetBytes(header, {ShortLevel("#Poo", DirLeft)});
    const std::string table = std::string(ToMainMenu) + "key t\nwait 2500\nshot names\nkey Ctrl+F11\nwait 300\n"
                              "shot users\nkey Ctrl+F11\nwait 300\nshot again\n";
    struct Case { const char* what; std::string extra; bool supervisor; } cases[] = {
        {"a supervisor", "--net-user jana --net-id 0000002A --supervisor --remote", true},
        {"an ordinary user", "--net-user petr --net-id 0000002B --remote", false},
    };
    for (const Case& k : cases) {
        std::string dir = GameDirWith(bytes);
        RunResult run = RunLimited(dir, MakeScratchDir(), table, 120, k.extra);
        ASSERT_EQ(run.status, 3) << k.what << "\n" << run.log;
        Shot names = ReadShotIndices(run, "names"), users = ReadShotIndices(run, "users");
        Shot again = ReadShotIndices(run, "again");
        for (int i = 0; i < 10; ++i) {
            std::string name = FieldText(header.Scores[i].Name, 31);
            std::string user = FieldText(header.Scores[i].User, 47).substr(0, 31);
            EXPECT_TRUE(TableRowShows(names, i, name)) << k.what << " row " << i + 1;
            EXPECT_EQ(TableRowShows(users, i, user), k.supervisor) << k.what << " row " << i + 1;
            EXPECT_EQ(TableRowShows(again, i, name), k.supervisor) << k.what << " row " << i + 1;
        }
        // Only the name column is redrawn: the score column stays beside the user name.
        if (k.supervisor) {
            std::string row1 = FieldText(header.Scores[0].User, 47).substr(0, 31) + "      30";
            EXPECT_TRUE(TableRowShows(users, 0, row1)) << k.what;
        }
    }
}
