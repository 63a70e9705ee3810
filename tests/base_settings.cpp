// The settings file: reading with the range fixes, and a write that never leaves the
// file worse than it was.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "base/texts.h"
#include "shell/program.h"
#include "base/settings.h"
#include "tests/test_support.h"

namespace {

using Bytes = std::array<uint8_t, 6>;

Bytes Current() {
    Bytes b;
    for (int i = 0; i < 6; ++i) b[i] = Settings[i];
    return b;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        DescrambleTexts();
        ProgramDir = MakeScratchDir();
        HeadlessSetProgramPath(ProgramDir + "bludiste");
        for (uint8_t& b : Settings) b = 0;   // as at start-up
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
        for (uint8_t& b : Settings) b = 0;
        ReadSettings();
        EXPECT_EQ(Current(), c.expected) << c.bytes.size() << " bytes";
    }
}

TEST_F(SettingsFile, WriteReplacesTheFileWithTheSixBytes) {
    WriteFileBytes(Path(), std::string("\x01\x00\x32\x02\x01\x00\x55\x55", 8));
    const Bytes written = {4, 1, 17, 3, 0, 1};
    for (int i = 0; i < 6; ++i) Settings[i] = written[i];
    ASSERT_TRUE(WriteSettings());
    EXPECT_EQ(ReadFileBytes(Path()), std::string("\x04\x01\x11\x03\x00\x01", 6));
    for (uint8_t& b : Settings) b = 0;
    ReadSettings();
    EXPECT_EQ(Current(), written);
    // Nothing is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(ProgramDir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
    const std::string old("\x02\x00\x32\x01\x01\x00", 6);
    WriteFileBytes(Path(), old);
    // The new contents cannot be put beside the old file: that name is taken by a directory.
    std::filesystem::create_directory(ProgramDir + "NASTAV.$$$");
    for (int i = 0; i < 6; ++i) Settings[i] = 5;
    EXPECT_FALSE(WriteSettings());
    EXPECT_EQ(ReadFileBytes(Path()), old);

    // A directory that does not exist: nothing can be created at all.
    ProgramDir = ProgramDir + "gone/";
    EXPECT_FALSE(WriteSettings());
}
