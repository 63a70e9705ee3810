// Two users of one group playing from one game directory: links planted by the one never
// make the other's run write outside it, the files the game makes are for every user of
// the directory, and a directory of links to the shared files makes nobody a supervisor.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "network/usage_log.h"
#include "platform/pc/dos.h"
#include "tests/level_dialog_support.h"
#include "tests/network_shared_support.h"

namespace fs = std::filesystem;

namespace {

// A's identifier, as the runner's network shell gives it: his saved games are 000003EB.HRY.
const std::string IdA = "000003EB", IdB = "000003EC";

// A game walked a little, left and saved into slot 0; then the window is closed.
const std::string PlayAndSave = NewGame +
                                "key Right\nwait 700\nkey Escape\nwait 2500\n"
                                "key u\nwait 1500\nkey 0\nwait 200\ntype Hra\nkey Enter\nwait 2500\n";

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}   // namespace

TEST(SharedGameDir, LinksPlantedByAnotherUserLeaveTheNextPlayersFilesAlone) {
    if (!CanBecomeOtherUsers()) GTEST_SKIP() << "needs root to play as two users";
    std::string base = MakeScratchDir(), dir = MakeSharedGameDir(base);
    std::string home = MakeOwnedDir(base, "a", UserA, gid_t(UserA), 0755);
    const std::string notes = "A's notes, nobody else's\n", profile = "export EDITOR=vi\n";
    WriteFileBytes(home + "notes.txt", notes);
    WriteFileBytes(home + "profile.sh", profile);
    for (const char* f : {"notes.txt", "profile.sh"}) chown((home + f).c_str(), UserA, gid_t(UserA));
    // B names his links like A's saved games, the usage log and the run marker (that one
    // leads nowhere yet).
    PlantLink(home + "notes.txt", dir + IdA + ".HRY", UserB);
    PlantLink(home + "profile.sh", dir + "PROVOZ.LOG", UserB);
    PlantLink(home + "novy", dir + "BEZI.ZAM", UserB);

    RunResult run = RunStationAs(UserA, base, dir, "a", IdA, PlayAndSave + "quit\n");
    EXPECT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(ReadFileBytes(home + "notes.txt"), notes);
    EXPECT_EQ(ReadFileBytes(home + "profile.sh"), profile);
    EXPECT_EQ(Names(home), (std::set<std::string>{"notes.txt", "profile.sh"})) << "nothing made in A's home";
    for (const std::string& link : {IdA + ".HRY", std::string("PROVOZ.LOG"), std::string("BEZI.ZAM")})
        EXPECT_TRUE(fs::is_symlink(dir + link)) << link << " is neither followed nor replaced";
    // The lost records are said; the saved game is refused with the screen's own notice.
    EXPECT_NE(run.log.find("PROVOZ.LOG"), std::string::npos) << run.log;
}

TEST(SharedGameDir, APlayersOwnLinkInHisPrivateDirectoryIsWrittenThrough) {
    if (!CanBecomeOtherUsers()) GTEST_SKIP() << "needs root to play as another user";
    std::string base = MakeScratchDir();
    std::string dir = MakeOwnedDir(base, "hra", UserA, gid_t(UserA), 0700);
    std::string sync = MakeOwnedDir(base, "sync", UserA, gid_t(UserA), 0700);
    CopyGameData(dir);
    PlantLink(sync + "NASTAV.CFG", dir + "NASTAV.CFG", UserA);
    int status = AsUser(UserA, [&] {
        DescrambleTexts();
        ProgramDir = dir;
        const char settings[6] = {3, 0, 40, 1, 0, 0};
        return ReplaceDataFile("NASTAV.CFG", settings, 6) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_symlink(dir + "NASTAV.CFG"));
    EXPECT_EQ(ReadFileBytes(sync + "NASTAV.CFG"), std::string("\x03\x00\x28\x01\x00\x00", 6));
}

// A, B and A again with umask 022: the log and the run marker that A's first run makes are
// the group's, so B's records go in too; A's saved games stay his alone. A private
// directory gives private files.
TEST(SharedGameDir, FilesTheGameMakesAreForEveryUserOfTheDirectory) {
    if (!CanBecomeOtherUsers()) GTEST_SKIP() << "needs root to play as two users";
    std::string base = MakeScratchDir(), dir = MakeSharedGameDir(base);
    EXPECT_EQ(RunStationAs(UserA, base, dir, "a", IdA, PlayAndSave + "quit\n").status, 3);
    EXPECT_EQ(RunStationAs(UserB, base, dir, "b", IdB, "quit\n").status, 3);
    EXPECT_EQ(RunStationAs(UserA, base, dir, "a", IdA, "quit\n").status, 3);
    EXPECT_EQ(ReadFileBytes(dir + "PROVOZ.LOG").size(), 6u * UsageLogRecordSize) << "six records";
    for (const char* shared : {"PROVOZ.LOG", "BEZI.ZAM"}) {
        EXPECT_EQ(ModeOf(dir + shared), 0664u) << shared;
        EXPECT_EQ(GroupOf(dir + shared), SharedGroup) << shared;
    }
    EXPECT_EQ(ModeOf(dir + IdA + ".HRY"), 0644u) << "saved games written by their owner only";
    EXPECT_EQ(GroupOf(dir + IdA + ".HRY"), SharedGroup);

    std::string own = MakeOwnedDir(base, "vlastni", UserA, gid_t(UserA), 0700);
    CopyGameData(own);
    EXPECT_EQ(RunStationAs(UserA, base, own, "a", IdA, PlayAndSave + "quit\n").status, 3);
    for (std::string made : {std::string("PROVOZ.LOG"), std::string("BEZI.ZAM"), IdA + ".HRY"})
        EXPECT_EQ(ModeOf(own + made), 0600u) << made;
}

// B makes a directory of his own whose files are links to the shared ones: his runs read
// and log there as anywhere, but the place of the files gives him no supervisor's rights:
// no log viewer, no question whether to save the shared settings.
TEST(SharedGameDir, ADirectoryOfLinksMakesNobodyASupervisor) {
    if (!CanBecomeOtherUsers()) GTEST_SKIP() << "needs root to play as two users";
    std::string base = MakeScratchDir(), dir = MakeSharedGameDir(base);
    const std::string settings("\x01\x00\x32\x02\x01\x00", 6);
    WriteFileBytes(dir + "NASTAV.CFG", settings);
    WriteFileBytes(dir + "PROVOZ.LOG", "");
    for (const char* f : {"NASTAV.CFG", "PROVOZ.LOG"})
        if (chown((dir + f).c_str(), UserA, SharedGroup) != 0 || chmod((dir + f).c_str(), 0664) != 0)
            std::perror(f);
    std::string links = MakeOwnedDir(base, "odkazy", UserB, gid_t(UserB), 0755);
    for (const std::string& name : Names(dir)) PlantLink(dir + name, links + name, UserB);

    const std::string viewer = std::string(ToMainMenu) + "shot menu\nkey Ctrl+F11\nwait 3000\nshot after\n";
    const std::string save = "key n\nwait 2500\nkey p\nwait 600\nkey Enter\nwait 800\n"
                             "shot question\nkey Enter\nwait 2500\nquit\n";
    RunResult b = RunStationAs(UserB, base, links, "b", IdB, viewer + save, "--supervisor");
    ASSERT_EQ(b.status, 3) << b.log;
    EXPECT_EQ(ReadShotIndices(b, "after"), ReadShotIndices(b, "menu")) << "Ctrl+F11 is nothing for B";
    EXPECT_FALSE(MessageBoxShows(ReadShotIndices(b, "question"), DlgSaveSettingsQuestion));
    EXPECT_EQ(ReadFileBytes(dir + "NASTAV.CFG"), settings);
    EXPECT_EQ(ReadFileBytes(dir + "PROVOZ.LOG").size(), 2u * UsageLogRecordSize) << "B's runs are logged";

    // A, who owns the shared directory, is its supervisor there.
    RunResult a =
        RunStationAs(UserA, base, dir, "a", IdA, viewer + "key Escape\nwait 2500\n" + save, "--supervisor");
    ASSERT_EQ(a.status, 3) << a.log;
    EXPECT_NE(ReadShotIndices(a, "after"), ReadShotIndices(a, "menu")) << "the viewer opens for A";
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(a, "question"), DlgSaveSettingsQuestion));
    EXPECT_NE(ReadFileBytes(dir + "NASTAV.CFG"), settings);
}
