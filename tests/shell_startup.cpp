// Start-up: the data files that must be there, the opens that retry a locked file, and a
// start that ends before graphics when a file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/headless/headless.h"
#include "platform/pc/dos.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"
#include "shell/program.h"
#include "tests/test_support.h"

TEST(RequiredFiles, AllThreeMustOpen) {
    DescrambleTexts();
    struct Case { const char* missing; bool result; } cases[] = {
        {nullptr, true}, {"BLUDISTE.BLD", false}, {"OBRAZKY.OBR", false}, {"CTIMNE.TXT", false}};
    for (const Case& c : cases) {
        ProgramDir = MakeScratchDir();
        for (const char* name : {"BLUDISTE.BLD", "OBRAZKY.OBR", "CTIMNE.TXT"})
            if (!c.missing || std::string(name) != c.missing) WriteFileBytes(ProgramDir + name, "x");
        ExitCode = 0;
        EXPECT_EQ(CheckRequiredFiles(), c.result) << (c.missing ? c.missing : "none missing");
        EXPECT_EQ(ExitCode, c.result ? 0 : 2);
    }
}

TEST(RequiredFiles, TheProgramDirectoryIsKeptWhole) {
    // A directory path far longer than 80 characters still reaches its files.
    DescrambleTexts();
    std::string dir = MakeScratchDir() + std::string(60, 'a') + "/" + std::string(60, 'b') + "/";
    std::filesystem::create_directories(dir);
    HeadlessSetProgramPath(dir + "bludiste");
    EXPECT_EQ(GetProgramDir(), dir);
    ProgramDir = GetProgramDir();
    for (const char* name : {"BLUDISTE.BLD", "OBRAZKY.OBR", "CTIMNE.TXT"}) WriteFileBytes(dir + name, "x");
    EXPECT_TRUE(CheckRequiredFiles());
}

TEST(Startup, AMissingPictureLibraryEndsInTextModeWithNotice2) {
    std::string dir = MakeGameDirCopy();
    std::filesystem::remove(dir + "OBRAZKY.OBR");
    HeadlessSetProgramPath(dir + "bludiste");
    // A mark in display memory that a graphics mode set would clear.
    VgaSetMode(0x12);
    VgaSetMapMask(0x0F);
    VgaSetWriteMode(2);
    VgaSetBitMask(0xFF);
    VgaWrite(100, 0x0F);
    VgaSetMode(3);
    RunProgram();
    EXPECT_EQ(ExitCode, 2);
    EXPECT_EQ(VgaCurrentMode(), 3);
    EXPECT_EQ(VgaPlaneByte(0, 100), 0xFF) << "graphics mode was entered";
    std::string notice = GetExitNotice(2);
    for (size_t i = 0; i < notice.size(); ++i) EXPECT_EQ(TextScreenCharacter(1, int(i)), uint8_t(notice[i]));
}

TEST(Startup, AFailedStartShowsItsNoticeAndEndsByItself) {
    struct Case { const char* file; bool remove; const char* notice; } cases[] = {
        {"OBRAZKY.OBR", true, "Chybí datový soubor hry."},
        {"BLUDISTE.BLD", true, "Chybí datový soubor hry."},
        {"CTIMNE.TXT", true, "Chybí datový soubor hry."},
        {"OBRAZKY.OBR", false, "Nedostatek paměti pro obrázky."},   // larger than memory holds
    };
    for (const Case& c : cases) {
        std::string dir = MakeGameDirCopy();
        if (c.remove) std::filesystem::remove(dir + c.file);
        else WriteFileBytes(dir + c.file, std::string(300000, 'x'));
        RunResult run = RunScript(dir, "wait 100\n");
        EXPECT_EQ(run.status, 0) << c.file << run.log;
        std::vector<std::string> screen = ReadScreenText(run);
        ASSERT_GE(screen.size(), 2u) << c.file;
        EXPECT_EQ(screen[1], c.notice) << c.file;
        // A missing file is named on the standard error, with the directory searched.
        std::string line = std::string("chybí datový soubor ") + c.file + " (hledán v adresáři " + dir + ")";
        EXPECT_EQ(run.log.find(line) != std::string::npos, c.remove) << c.file << ": " << run.log;
    }
}
