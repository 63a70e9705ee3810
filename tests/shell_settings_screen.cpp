// The settings screen through the runner: every control by its hot key or a click, the
// working copy dropped by Cancel and applied by OK, the save question, a save that fails,
// and the network rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/game_support.h"
#include "tests/level_dialog_support.h"

namespace {

// Used at the head of each script below. The wait gives the screen time to open before the first
// control is touched.
const std::string ToSettings = std::string(ToMainMenu) + "key n\nwait 2500\n";
// The settings file as the cases below read it: byte 0 the speed, 1 the pacing tick, 2 the pace, 3
// the value the arrows move from 1 to 3, 4 the sound. The length 6 is needed because the string
// holds zero bytes; without it the constant would end after its first byte.
const std::string Defaults("\x01\x00\x32\x02\x01\x00", 6);

std::string SettingsPath(const std::string& dir) { return dir + "NASTAV.CFG"; }

// The speed slider's knob stands where value v of 0 to 6 puts it: its light left edge.
bool SpeedKnobAt(const Shot& shot, int v) {
    // The product is taken before the whole-number division, so v = 1 gives 300 + 13 + 31 = 344
    // and v = 2 gives 300 + 26 + 31 = 357. The grey pixel just left of the white one pins the
    // edge, so a knob at another value does not pass.
    int left = 300 + 79 * v / 6 + 31;
    return ShotPixel(shot, left, 195) == 15 && ShotPixel(shot, left - 1, 195) == 7;
}

} // namespace

// Runs each case in its own game directory: the file starts as before, keys work the controls, and
// a shared ending presses OK and answers yes. An Enter inside keys closes an open slider; the one
// in the shared ending is the OK. In the first case T sets byte 1 to 1 and Left takes byte 2 from
// 0x32 to 0x31.
TEST(SettingsScreen, EachControlChangesItsByteAndOkWithYesWritesSixBytes) {
    struct Case { const char* what; std::string before; std::string keys; std::string after; } cases[] = {
        {"T ticks pacing and opens its slider", Defaults, "key t\nwait 500\nkey Left\nwait 500\nkey Enter\n",
         std::string("\x01\x01\x31\x02\x01\x00", 6)},
        {"T again only clears the tick", Defaults, "key t\nwait 500\nkey Enter\nwait 300\nkey t\nwait 500\nkey Left\n",
         Defaults},
        {"the pace slider is dead while pacing is off", Defaults, "click 305 222\nwait 500\nclick 420 222\nwait 500\n",
         Defaults},
        {"with pacing ticked a click moves it", Defaults,
         "click 258 224\nwait 500\nclick 305 222\nwait 500\nkey Enter\n", std::string("\x01\x01\x31\x02\x01\x00", 6)},
        {"R opens the speed slider", Defaults, "key r\nwait 500\nkey Right\nwait 300\nkey Right\nwait 300\nkey Enter\n",
         std::string("\x03\x00\x32\x02\x01\x00", 6)},
        {"the down arrow stops at 3", Defaults, "key Down\nwait 400\nkey Down\nwait 400\nkey Down\n",
         std::string("\x01\x00\x32\x03\x01\x00", 6)},
        {"the up arrow stops at 1", Defaults, "key Up\nwait 400\nclick 444 265\nwait 400\nkey Up\n",
         std::string("\x01\x00\x32\x01\x01\x00", 6)},
        {"P switches the sound", Defaults, "key p\n", std::string("\x01\x00\x32\x02\x00\x00", 6)},
        {"B changes nothing", std::string("\x01\x00\x32\x02\x01\x01", 6), "key b\nwait 400\nclick 428 337\n",
         std::string("\x01\x00\x32\x02\x01\x01", 6)},
        {"a longer file becomes six bytes", std::string("\x04\x00\x0A\x01\x00\x00\x77\x77", 8), "",
         std::string("\x04\x00\x0A\x01\x00\x00", 6)},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        WriteFileBytes(SettingsPath(dir), c.before);
        RunResult run = RunLimited(dir, MakeScratchDir(),
                                   ToSettings + c.keys +
                                       "wait 600\nkey Enter\nidle\nshot question\n"
                                       "key Enter\nwait 2500\n");
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        // The question is expected even where nothing changed, as in the cases whose after equals
        // before.
        EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "question"), DlgSaveSettingsQuestion)) << c.what;
        // Comparing whole strings checks the length too, so the eight-byte file must come back as
        // exactly six.
        EXPECT_EQ(ReadFileBytes(SettingsPath(dir)), c.after) << c.what;
    }
}

// The file stays at speed 1 in all three cases, so only a second visit within the same run can
// tell a dropped change from one kept in memory: the knob then stands at 1 after Cancel and at 2
// after OK with no.
TEST(SettingsScreen, CancelDropsTheChangesAndOkWithNoKeepsThemForTheRun) {
    struct Case { const char* what; std::string end; int shown; } cases[] = {
        {"Escape", "key Escape\n", 1},
        {"a click on the cross", "click 270 380\n", 1},
        {"OK, then no", "key Enter\nwait 800\nkey Escape\n", 2},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        WriteFileBytes(SettingsPath(dir), Defaults);
        // Right moves the speed from 1 to 2 and Enter closes the slider, so that the keys in end
        // reach the screen itself. The later N opens the settings again from the menu.
        RunResult run =
            RunLimited(dir, MakeScratchDir(),
                       ToSettings + "key r\nwait 400\nkey Right\nwait 300\nkey Enter\nidle\nshot changed\n" +
                           c.end + "wait 2500\nkey n\nidle\nshot later\n");
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        // Shows that the change was really made; otherwise the two Cancel cases would pass even if
        // Right did nothing.
        EXPECT_TRUE(SpeedKnobAt(ReadShotIndices(run, "changed"), 2)) << c.what;
        EXPECT_TRUE(SpeedKnobAt(ReadShotIndices(run, "later"), c.shown)) << c.what << ": the next visit";
        EXPECT_EQ(ReadFileBytes(SettingsPath(dir)), Defaults) << c.what << ": the file is left alone";
    }
}

// Both users switch the sound off and press OK on a remote drive. The flag asked decides both
// expectations: whether the question appears, and whether byte 4 in the file goes from 1 to 0 or
// the file stays as it was.
TEST(SettingsScreen, OnANetworkDriveOnlyASupervisorIsAskedToSave) {
    struct Case { const char* what; std::string extra; bool asked; } cases[] = {
        {"user", "--net-user hrac --net-id 0000002A --remote", false},
        {"supervisor", "--net-user spravce --net-id 00000001 --remote --supervisor", true},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        WriteFileBytes(SettingsPath(dir), Defaults);
        RunResult run = RunLimited(dir, MakeScratchDir(),
                                   ToSettings + "key p\nwait 400\nkey Enter\nidle\nshot after\nkey Enter\n"
                                                "wait 2500\nkey n\nidle\nshot later\n",
                                   120, c.extra);
        ASSERT_EQ(run.status, 3) << c.what << run.log;
        EXPECT_EQ(MessageBoxShows(ReadShotIndices(run, "after"), DlgSaveSettingsQuestion), c.asked) << c.what;
        EXPECT_EQ(ReadFileBytes(SettingsPath(dir)), c.asked ? std::string("\x01\x00\x32\x02\x00\x00", 6) : Defaults)
            << c.what;
        // Either way the sound is off for the rest of the run.
        EXPECT_EQ(ShotPixel(ReadShotIndices(run, "later"), 428, 305), 7) << c.what << ": the box is empty";
    }
}

TEST(SettingsScreen, ASaveThatFailsGivesTheNoticeAndKeepsTheSettings) {
    std::string dir = MakeGameDirCopy();
    // A directory where the settings file belongs: nothing can be renamed over it nor
    // written into it (root's rights do not help), and it is read as no file at all.
    std::filesystem::create_directory(SettingsPath(dir));
    // The first Enter closes the slider, the second is OK, the third answers yes and starts the
    // save that must fail, and the fourth closes the notice.
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               ToSettings + "key r\nwait 400\nkey Right\nwait 300\nkey Enter\nwait 400\n"
                                            "key Enter\nwait 800\nkey Enter\nidle\nshot notice\nkey Enter\n"
                                            "wait 2500\nkey n\nidle\nshot later\n");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "notice"), DlgSettingsNotSaved));
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath(dir))) << "what was there stays";
    // With no file to read the speed still starts at 1, so one Right puts the knob at 2.
    EXPECT_TRUE(SpeedKnobAt(ReadShotIndices(run, "later"), 2)) << "the new settings stay in force";
}

// The test puts no JINA.BLD into the directory, so the typed name leads to a different message at
// each of three places: on entering it, back at the menu, and on the next visit to the settings.
TEST(SettingsScreen, TheSetsNameChangesWhateverEndsTheScreen) {
    std::string dir = MakeGameDirCopy();
    // Ctrl+Delete empties the field before the new name is typed. Each Enter after a shot closes
    // the box that shot shows, which has to go before the next key can reach the screen under it.
    RunResult run = RunLimited(
        dir, MakeScratchDir(),
        ToSettings + "shot opened\nkey s\nwait 300\nkey Ctrl+Delete\nwait 100\ntype JINA.BLD\n"
                     "wait 300\nkey Enter\nidle\nshot notice\nkey Enter\nwait 400\n"
                     "shot count\nkey Escape\nidle\nshot menu\nkey Enter\nwait 600\nkey n\nwait 2000\n"
                     "shot later\n");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(FieldNumber(ReadShotIndices(run, "opened"), 404, 145, 3), 20);
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "notice"), DlgLevelSetUnopenable));
    // The count is read when the screen opens, not again.
    EXPECT_EQ(FieldNumber(ReadShotIndices(run, "count"), 404, 145, 3), 20);
    // Cancel does not take the name back: the menu cannot load the fresh game's first
    // level, and the next visit cannot read the set.
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "menu"), DlgLevelUnreadable));
    // Taken with the box still open, since the script ends here.
    Shot later = ReadShotIndices(run, "later");
    EXPECT_TRUE(MessageBoxShows(later, DlgNotALevelSet));
}
