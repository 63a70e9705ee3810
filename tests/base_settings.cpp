// The settings file: reading with the range fixes, and a write that never leaves the
// file worse than it was, keeps its rights, goes through a link, works in a directory that
// takes no new files and clears away what a killed save left.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/settings.h"
#include "base/texts.h"
#include "platform/headless/headless.h"
#include "platform/pc/dos.h"
#include "shell/program.h"
#include "tests/test_support.h"

namespace {

using Bytes = std::array<uint8_t, 6>;

Bytes Current() {
    Bytes b;
    for (int i = 0; i < 6; ++i) b[i] = SettingsBytes()[i];
    return b;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        DescrambleTexts();
        ProgramDir = MakeScratchDir();
        HeadlessSetProgramPath(ProgramDir + "bludiste");
        Settings = {};   // as at start-up
    }
    std::string Path() const { return ProgramDir + "NASTAV.CFG"; }
};

} // namespace

TEST_F(SettingsFile, ReadFixesTheRangesOfWhatTheFileHolds) {
    struct Case { bool present; std::string bytes; Bytes expected; } cases[] = {
        {false, "", {1, 0, 50, 2, 1, 0}},                                   // no file: defaults
        {true, std::string("\x03\x01\x14", 3), {3, 1, 20, 2, 0, 0}},        // 3 bytes; 3 fixed to 2
        {true, std::string("\x07\x00\x3C\x00\x01\x01", 6), {1, 0, 50, 2, 1, 1}},
        {true, std::string("\x06\x01\x32\x03\x00\x00", 6), {6, 1, 50, 3, 0, 0}},  // all at their limits
        {true, std::string("\x02\x05\x00\x04\x09\x07\xFF\xFF", 8), {2, 5, 0, 2, 9, 7}},  // flags as they are
        {true, "", {0, 0, 0, 2, 0, 0}},                                      // empty file
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path());
        if (c.present) WriteFileBytes(Path(), c.bytes);
        Settings = {};
        ReadSettings();
        EXPECT_EQ(Current(), c.expected) << c.bytes.size() << " bytes";
    }
}

TEST_F(SettingsFile, WriteReplacesTheFileWithTheSixBytes) {
    WriteFileBytes(Path(), std::string("\x01\x00\x32\x02\x01\x00\x55\x55", 8));
    const Bytes written = {4, 1, 17, 3, 0, 1};
    for (int i = 0; i < 6; ++i) SettingsBytes()[i] = written[i];
    ASSERT_TRUE(WriteSettings());
    EXPECT_EQ(ReadFileBytes(Path()), std::string("\x04\x01\x11\x03\x00\x01", 6));
    Settings = {};
    ReadSettings();
    EXPECT_EQ(Current(), written);
    // Nothing is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(ProgramDir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

namespace fs = std::filesystem;

const std::string OldBytes("\x02\x00\x32\x01\x01\x00", 6), NewBytes("\x05\x01\x14\x03\x00\x01", 6);

void SetNew() {
    for (int i = 0; i < 6; ++i) SettingsBytes()[i] = uint8_t(NewBytes[size_t(i)]);
}

// The regular files of dir (links not counted).
int FileCount(const std::string& dir) {
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() && !e.is_symlink();
    return files;
}

TEST_F(SettingsFile, TheSavedFileKeepsItsRightsAndItsLink) {
    for (mode_t mode : {0664, 0600, 0644}) {
        WriteFileBytes(Path(), OldBytes);
        chmod(Path().c_str(), mode);
        SetNew();
        ASSERT_TRUE(WriteSettings());
        EXPECT_EQ(ReadFileBytes(Path()), NewBytes);
        EXPECT_EQ(fs::status(Path()).permissions(), fs::perms(mode)) << std::oct << mode;
    }
    // A settings file that is a link to a shared one: the shared one gets the bytes.
    fs::remove(Path());
    fs::create_directory(ProgramDir + "spolecne");
    WriteFileBytes(ProgramDir + "spolecne/nastav", OldBytes);
    fs::create_symlink("spolecne/nastav", Path());
    SetNew();
    ASSERT_TRUE(WriteSettings());
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(ReadFileBytes(ProgramDir + "spolecne/nastav"), NewBytes);
    EXPECT_EQ(FileCount(ProgramDir), 0) << "nothing beside the link";
}

TEST_F(SettingsFile, ADirectoryThatTakesNoNewFileStillSavesInPlace) {
    // As a user the permission bits bind: a directory he may not write into, a settings
    // file he may write (longer than six bytes, so that the tail must go), and then one he
    // may not write either.
    struct Case { mode_t file; bool saved; } cases[] = {{0666, true}, {0444, false}};
    for (const Case& c : cases) {
        WriteFileBytes(Path(), OldBytes + "zz");
        GiveToOrdinaryUser(ProgramDir);
        chmod(Path().c_str(), c.file);
        chmod(ProgramDir.c_str(), 0555);
        SetNew();
        int status = RunAsOrdinaryUser([] { return WriteSettings() ? 0 : 1; });
        chmod(ProgramDir.c_str(), 0755);
        EXPECT_EQ(status, c.saved ? 0 : 1) << std::oct << c.file;
        EXPECT_EQ(ReadFileBytes(Path()), c.saved ? NewBytes : OldBytes + "zz") << std::oct << c.file;
        EXPECT_EQ(fs::status(Path()).permissions(), fs::perms(c.file));
        EXPECT_EQ(FileCount(ProgramDir), 1);
    }
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
    // No file can be made and there is none to write over: a directory that does not exist.
    ProgramDir = ProgramDir + "gone/";
    SetNew();
    EXPECT_FALSE(WriteSettings());
}

TEST_F(SettingsFile, LeftoversOfAKilledSaveGoAtTheNextOne) {
    WriteFileBytes(Path(), OldBytes);
    // One left by a run that was killed while it wrote, one that another station is
    // writing now (it holds it open), and files and a link that only look alike.
    const std::string killed = ProgramDir + "NASTAV.CFG.$0123456789abcdef",
                      held = ProgramDir + "NASTAV.CFG.$fedcba9876543210";
    WriteFileBytes(killed, "\x01");
    WriteFileBytes(held, "\x02");
    const std::vector<std::string> alike = {"NASTAV.CFX", "NASTAV.CFG.$0badf00d-1f-0",
                                            "NASTAV.CFG.$0123456789abcdeg", "NASTAV.CFG.$0123456789abcdef0"};
    for (const std::string& name : alike) WriteFileBytes(ProgramDir + name, "x");
    WriteFileBytes(ProgramDir + "CIZI", "x");
    ASSERT_EQ(symlink((ProgramDir + "CIZI").c_str(), (ProgramDir + "NASTAV.CFG.$1111111111111111").c_str()),
              0);
    int pipes[2][2];
    ASSERT_EQ(pipe(pipes[0]), 0);
    ASSERT_EQ(pipe(pipes[1]), 0);
    pid_t writer = fork();
    if (writer == 0) {
        int h = DosOpen(held, 1);
        char c = h >= 0 ? 'y' : 'n';
        if (write(pipes[0][1], &c, 1) != 1 || read(pipes[1][0], &c, 1) != 1) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pipes[0][0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    SetNew();
    EXPECT_TRUE(WriteSettings());
    EXPECT_EQ(write(pipes[1][1], "x", 1), 1);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(ReadFileBytes(Path()), NewBytes);
    EXPECT_FALSE(FileExists(killed));
    EXPECT_TRUE(FileExists(held));
    for (const std::string& name : alike) EXPECT_TRUE(FileExists(ProgramDir + name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(ProgramDir + "NASTAV.CFG.$1111111111111111"));
    EXPECT_EQ(ReadFileBytes(ProgramDir + "CIZI"), "x");
}
