// The window's settings file: every line checked (a table of bad ones, each ignored with
// the good ones around it kept), the file written whole and read back the same, the
// volume applied to the speaker's samples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/host_settings.h"
#include "platform/internal.h"
#include "tests/test_support.h"

// Each bad line goes to the parser with a settings object that already holds values, and
// afterwards the whole object is compared, so a half-applied line such as a width stored before
// its height was refused would show.
TEST(HostSettings, EveryValueIsCheckedAndABadLineChangesNothing) {
    struct Case {
        const char* line;
        const char* reason;
    } bad[] = {
        {"volume", "chybí"},
        {"volume = 101", "volume nemůže být 101"},
        {"volume = -1", "nemůže"},
        {"volume = 5O", "nemůže"},
        {"volume = 0000050", "nemůže"},
        {"volume =", "nemůže"},
        {"mute = ano", "mute nemůže být ano"},
        {"fullscreen = 1", "nemůže"},
        {"scale = smooth", "nemůže"},
        {"pause_on_focus_loss = YES", "nemůže"},
        {"window = 639x480+0+0", "nemůže"},
        {"window = 800x600", "nemůže"},
        {"window = 800x600+10+10+", "nemůže"},
        {"window = 800x600+10", "nemůže"},
        {"window = 99999x600+0+0", "nemůže"},
        {"window = 800x600+99999+0", "nemůže"},
        {"window = x600+1+1", "nemůže"},
        {"button_a = Tab", "nemůže"},
        {"button_z = Enter", "neznámé nastavení button_z"},
        {"colour = red", "neznámé nastavení colour"},
    };
    for (const Case& c : bad) {
        HostSettings s;
        // Volume 40 and mute on differ from the defaults, so a parser that reset the object on a
        // bad line would fail the comparison too.
        s.volume = 40;
        s.mute = true;
        std::string reason;
        EXPECT_FALSE(ParseHostSettingsLine(c.line, s, reason)) << c.line;
        // The table holds a fragment of the message, found anywhere in it; "volume = 101" also
        // pins the key and the value named in it.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.line << ": " << reason;
        HostSettings expected;
        expected.volume = 40;
        expected.mute = true;
        EXPECT_TRUE(s == expected) << c.line;
    }
    // Each row brings its own reader that turns the field it concerns into text. The lambdas
    // capture nothing, which is what lets them convert to a plain function pointer.
    struct Good {
        const char* line;
        std::string (*value)(const HostSettings&);
        const char* want;
    } good[] = {
        {"  volume=7 \r", [](const HostSettings& s) { return std::to_string(s.volume); }, "7"},
        {"mute = yes", [](const HostSettings& s) { return std::string(s.mute ? "y" : "n"); }, "y"},
        {"scale = fill", [](const HostSettings& s) { return std::string(s.fill ? "fill" : "whole"); },
         "fill"},
        {"window = 1280x960+-20+35",
         [](const HostSettings& s) {
             // In "1280x960+-20+35" the plus is the separator and the minus belongs to the number,
             // so x is -20 and y is 35.
             return std::to_string(s.width) + " " + std::to_string(s.height) + " " + std::to_string(s.x) +
                    " " + std::to_string(s.y);
         },
         "1280 960 -20 35"},
        {"button_x = Space", [](const HostSettings& s) { return std::to_string(int(s.pad[2])); }, "3"},
        {"# volume = 5", [](const HostSettings& s) { return std::to_string(s.volume); }, "100"},
        {"", [](const HostSettings& s) { return std::to_string(s.volume); }, "100"},
    };
    for (const Good& g : good) {
        // A fresh object for each row: the commented-out and the empty line are accepted and must
        // leave the default volume of 100.
        HostSettings s;
        std::string reason;
        EXPECT_TRUE(ParseHostSettingsLine(g.line, s, reason)) << g.line << ": " << reason;
        EXPECT_EQ(g.value(s), g.want) << g.line;
    }
}

TEST(HostSettings, TheFileIsWrittenWholeAndReadBackWithItsBadLinesLeftOut) {
    std::string config = MakeScratchDir();
    // Set before the first path is asked for, so that the reads and writes below stay in the
    // scratch directory.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::string path = config + "/bludiste/window.conf";
    EXPECT_EQ(HostSettingsPath(), path);
    // Missing: the defaults.
    EXPECT_TRUE(ReadHostSettings() == HostSettings{});
    // A file with bad lines between good ones: the good ones count.
    WriteFileBytes(config + "/bludiste", "");   // a file in the directory's place: no write
    HostSettings s;
    s.volume = 30;
    EXPECT_FALSE(WriteHostSettings(s));
    // With the blocking file gone, the next write has to create the directory itself; the
    // hand-written file after it relies on that.
    std::remove((config + "/bludiste").c_str());
    ASSERT_TRUE(WriteHostSettings(HostSettings{}));
    // "volume = loud" follows a good volume, so the 30 must survive a later bad line with the same
    // key.
    WriteFileBytes(path, "volume = 30\nvolume = loud\nmute = yes\nnonsense\nwindow = 800x600+5+6\n");
    HostSettings read = ReadHostSettings();
    EXPECT_EQ(read.volume, 30);
    EXPECT_TRUE(read.mute);
    EXPECT_TRUE(read.placeKnown && read.width == 800 && read.x == 5);
    // Written again: every value, no bad line, and the same values read back.
    read.fullScreen = true;
    // A value changed in memory only, so the equality below shows that it went through the file.
    read.pad[0] = PadAction::Space;
    ASSERT_TRUE(WriteHostSettings(read));
    std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.find("loud"), std::string::npos);
    EXPECT_EQ(text.find("nonsense"), std::string::npos);
    EXPECT_TRUE(ReadHostSettings() == read) << text;
    // The environment belongs to the process, so later tests in it would otherwise inherit the
    // scratch path.
    unsetenv("XDG_CONFIG_HOME");
}

// The percentage is held to 0 to 100 and becomes a gain out of 256, fractions dropped: 10 gives
// 25.6, so 25, and 32767 * 25 / 256 is 3199.9, so 3199.
TEST(HostSettings, TheVolumeScalesTheRenderedSamples) {
    struct Case {
        int percent;
        int gain;
        int16_t in, out;
    } cases[] = {
        {100, 256, 12000, 12000}, {50, 128, 12000, 6000}, {50, 128, -12000, -6000}, {0, 0, 12000, 0},
        {150, 256, 12000, 12000}, {-5, 0, -32768, 0},     {10, 25, 32767, 3199},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeGain(c.percent), c.gain) << c.percent;
        // ApplyGain changes the samples in place, so it gets a copy and the table's input stays as
        // it was.
        int16_t sample = c.in;
        ApplyGain(&sample, 1, VolumeGain(c.percent));
        EXPECT_EQ(sample, c.out) << c.percent;
    }
}
