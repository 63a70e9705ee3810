// Data files that are not what they seem: a named pipe, a device or a directory in a data
// file's place must end the start-up with its notice (or be passed over) at once, never
// hang it; and a directory where every file is read-only gives a whole run that changes
// nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/stress_support.h"

namespace {

namespace fs = std::filesystem;

const std::string WholeRun = std::string(ToMainMenu) + "key k\nwait 2000\nkey Space\nwait 1500\n";

std::string ExitNoticeShown(const RunResult& run) {
    std::vector<std::string> screen = ReadScreenText(run);
    return screen.size() >= 2 ? screen[1] : std::string();
}

} // namespace

TEST(StressStrangeFiles, APipeDeviceOrDirectoryInPlaceOfADataFile) {
    enum What { Pipe, Device, Directory };
    struct Case { const char* file; What what; bool required; } cases[] = {
        {"BLUDISTE.BLD", Pipe, true},   {"OBRAZKY.OBR", Pipe, true},  {"CTIMNE.TXT", Pipe, true},
        {"NASTAV.CFG", Pipe, false},    {"BEZI.ZAM", Pipe, false},    {"PROVOZ.LOG", Pipe, false},
        {"OBRAZKY.OBR", Device, true},  {"PROVOZ.LOG", Device, false}, {"NASTAV.CFG", Directory, false},
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy(), work = MakeScratchDir();
        fs::remove(dir + c.file);
        if (c.what == Pipe) {
            ASSERT_EQ(mkfifo((dir + c.file).c_str(), 0666), 0);
        }
        if (c.what == Device) fs::create_symlink("/dev/zero", dir + c.file);
        if (c.what == Directory) fs::create_directory(dir + c.file);
        // A start-up that waited on the pipe would be stopped by the time limit (status 124).
        RunResult run = RunStation(dir, work, 1, WholeRun, "", 30);
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.log;
        EXPECT_EQ(ExitNoticeShown(run), c.required ? "Chybí datový soubor hry." : "Na shledanou!") << c.file;
        EXPECT_EQ(fs::symlink_status(dir + c.file).type(),
                  c.what == Pipe ? fs::file_type::fifo : c.what == Device ? fs::file_type::symlink : fs::file_type::directory)
            << c.file << " stays what it was";
    }
}

TEST(StressStrangeFiles, EveryFileReadOnly) {
    if (!OrdinaryUserMayRun(BLUDISTE_RUNNER))
        GTEST_SKIP() << "an ordinary user cannot run " << BLUDISTE_RUNNER
                     << ": a directory above it is closed to others";
    // A user who may only read: the game is played to a new high score, whose notice says
    // that it could not be stored; the log and the run marker cannot be made; nothing changes.
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)}));
    std::string work = MakeScratchDir();
    WriteFileBytes(dir + "NASTAV.CFG", std::string("\x02\x00\x32\x01\x01\x00", 6));
    std::map<std::string, std::string> before;
    for (auto& e : fs::directory_iterator(dir)) {
        before[e.path().filename().string()] = ReadFileBytes(e.path().string());
        chmod(e.path().c_str(), 0444);
    }
    GiveToOrdinaryUser(dir);
    GiveToOrdinaryUser(work);
    chmod(dir.c_str(), 0555);
    int status = RunAsOrdinaryUser([&] {
        return RunStation(dir, work, 1, NewGame + "key Right\nwait 6500\ntype Eva\nwait 300\nkey Enter\nwait 700\n"
                                                  "key Enter\nwait 3000\nkey Space\nwait 2500\nkey k\nwait 2500\nkey Space\nwait 2000\n")
            .status;
    });
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(status, 0) << ReadFileBytes(work + "log.txt");
    std::map<std::string, std::string> after;
    for (auto& e : fs::directory_iterator(dir)) after[e.path().filename().string()] = ReadFileBytes(e.path().string());
    EXPECT_EQ(after, before);
}
