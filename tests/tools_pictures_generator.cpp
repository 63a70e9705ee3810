// The picture library generator: the bytes it lays out from text art, and the malformed
// sources that must fail the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// The generator is built beside the game directory.
std::string Generator() { return std::string(BLUDISTE_GAME_DIR) + "/../make_pictures"; }

// 36 frames; frame n has pixel (n % 24, 0) in colour n % 16, the rest transparent.
std::string Sprites(int count = 36, const std::string& row0 = "") {
    std::string text = "# a comment before the frames\n\n";
    for (int n = 0; n < count; ++n) {
        text += "# sprite " + std::to_string(n) + ": frame\n";
        for (int y = 0; y < 24; ++y) {
            std::string row(24, '.');
            if (y == 0) row[size_t(n % 24)] = "0123456789ABCDEF"[n % 16];
            if (y == 0 && n == 0 && !row0.empty()) row = row0;
            text += row + "\n";
        }
        text += "\n";
    }
    return text;
}

struct GeneratorRun { int status; std::string library; };

GeneratorRun Generate(const std::string& sprites, const std::vector<std::string>& pictures) {
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "sprites.txt", sprites);
    std::string cmd = "'";
    cmd += Generator() + "' '" + dir + "OUT.OBR' '" + dir + "sprites.txt'";
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string name = dir + "p" + std::to_string(i) + ".txt";
        WriteFileBytes(name, pictures[i]);
        cmd += " '" + name + "'";
    }
    cmd += " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    GeneratorRun run{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ""};
    if (FileExists(dir + "OUT.OBR")) run.library = ReadFileBytes(dir + "OUT.OBR");
    return run;
}

const std::string Mono1 = "# picture 1, 1 colour: a test\n########........\n#......#.......#\n";
const std::string Colour2 = "# picture 2, 16 colours: a test\n0123456789ABCDEF\n";

TEST(PictureGenerator, LaysOutTheSheetAndThePictures) {
    GeneratorRun run = Generate(Sprites(), {Colour2, Mono1});   // order of the files does not matter
    ASSERT_EQ(run.status, 0);
    const std::string& b = run.library;
    auto byte = [&](size_t i) { return uint8_t(b[i]); };
    ASSERT_EQ(b.size(), size_t(6 + 36 * 360 + 6 + 2 * 2 + 6 + 2 * 4));
    // The sheet's header steps over 36 sprites of 360 bytes.
    EXPECT_EQ(byte(0) | byte(1) << 8, 45);
    EXPECT_EQ(byte(2) | byte(3) << 8, 288);
    EXPECT_EQ(byte(4) | byte(5) << 8, 1);
    // Sprite 13: pixel (13, 0) in colour 13 = planes 0, 2, 3; its mask bit alone.
    const size_t s13 = 6 + 13 * 360;
    EXPECT_EQ(byte(s13 + 1), 0x04);
    EXPECT_EQ(byte(s13 + 0), 0);
    EXPECT_EQ(byte(s13 + 72 + 0 * 3 + 1), 0x04);
    EXPECT_EQ(byte(s13 + 72 + 1 * 3 + 1), 0x00);
    EXPECT_EQ(byte(s13 + 72 + 2 * 3 + 1), 0x04);
    EXPECT_EQ(byte(s13 + 72 + 3 * 3 + 1), 0x04);
    // Picture 1: 2 bytes by 2 rows, one plane, '#' is a 1 bit.
    const size_t p1 = 6 + 36 * 360;
    EXPECT_EQ(b.substr(p1, 10), std::string("\x02\x00\x02\x00\x01\x00\xFF\x00\x81\x01", 10));
    // Picture 2: one row of 16 pixels 0..F, planes 0 to 3 in turn.
    const size_t p2 = p1 + 10;
    EXPECT_EQ(b.substr(p2, 14),
              std::string("\x02\x00\x01\x00\x04\x00\x55\x55\x33\x33\x0F\x0F\x00\xFF", 14));
}

TEST(PictureGenerator, MalformedArtFailsTheBuild) {
    std::string wide(16, '#');
    std::string big = "# picture 1, 16 colours: too big\n";
    for (int r = 0; r < 410; ++r) big += std::string(320, '0') + "\n";   // 40 x 410 x 4 bytes
    struct Case { const char* what; std::string sprites; std::vector<std::string> pictures; } cases[] = {
        {"a short sprite row", Sprites(36, std::string(23, '.')), {Mono1}},
        {"an unknown sprite colour", Sprites(36, "G" + std::string(23, '.')), {Mono1}},
        {"a sprite missing", Sprites(35), {Mono1}},
        {"a width not a multiple of 8", Sprites(), {"# picture 1, 1 colour: x\n############\n"}},
        {"a colour in a one-colour picture", Sprites(), {"# picture 1, 1 colour: x\n#######5\n"}},
        {"a ragged picture", Sprites(), {"# picture 1, 1 colour: x\n" + wide + "\n########\n"}},
        {"a picture missing", Sprites(), {"# picture 2, 1 colour: x\n" + wide + "\n"}},
        {"a picture twice", Sprites(), {Mono1, Mono1}},
        {"no header", Sprites(), {wide + "\n"}},
        {"a record of 65536 bytes or more", Sprites(), {big}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorRun run = Generate(c.sprites, c.pictures);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.library.empty());
    }
}

} // namespace
