// The icon generator: the player standing (frame 18 of the sprite sheet) in the system's
// colours, pixel for pixel where it is drawn at 1:1 and enlarged by whole factors, with
// the window's icon of the same art; a malformed sprite sheet fails the build.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "display/system_colours.h"
#include "tests/test_support.h"
#include "window_icon.h"

namespace {

const std::string IconDir = std::string(BLUDISTE_BINARY_DIR) + "/icons/hicolor/";

// RGBA rows of a PNG file; empty when it cannot be read.
std::vector<uint8_t> ReadRgba(const std::string& path, uint32_t& side) {
    std::vector<uint8_t> pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    side = image.width == image.height ? image.width : 0;
    return pixels;
}

// Frame 18 of the sprite sheet, 24 rows of 24 characters.
std::vector<std::string> StandingFigure() {
    std::istringstream in(ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/assets/sprites.txt"));
    std::vector<std::string> rows;
    std::string line;
    bool inFrame = false;
    while (std::getline(in, line) && rows.size() < 24) {
        if (line.rfind("# sprite ", 0) == 0) inFrame = line.rfind("# sprite 18:", 0) == 0;
        else if (inFrame) rows.push_back(line);
    }
    return rows;
}

// The colour a sprite character is drawn in, 8 bits a component; alpha 0 for '.'.
void Expected(char c, uint8_t rgba[4]) {
    std::memset(rgba, 0, 4);
    if (c == '.') return;
    int colour = c >= 'A' ? c - 'A' + 10 : c - '0';
    for (int k = 0; k < 3; ++k) {
        uint8_t six = SystemColours[3 * colour + k];
        rgba[k] = uint8_t((six << 2) | (six >> 4));
    }
    rgba[3] = 255;
}

// The figure at scale s whose top-left figure pixel (column left, row top of the frame)
// lands at (x0, y0) of the icon: every pixel as the art has it.
void ExpectFigure(const std::vector<uint8_t>& icon, uint32_t side, int scale, int x0, int y0,
                  const std::string& what) {
    std::vector<std::string> rows = StandingFigure();
    ASSERT_EQ(rows.size(), 24u);
    int mismatches = 0;
    for (int y = 0; y < 24 * scale; ++y)
        for (int x = 0; x < 24 * scale; ++x) {
            int ix = x0 + x, iy = y0 + y;
            if (ix < 0 || iy < 0 || ix >= int(side) || iy >= int(side)) continue;
            uint8_t want[4];
            Expected(rows[size_t(y / scale)][size_t(x / scale)], want);
            const uint8_t* got = &icon[(size_t(iy) * side + ix) * 4];
            if (want[3] == 0 ? got[3] != 0 : std::memcmp(got, want, 4) != 0) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << what;
}

} // namespace

TEST(IconGenerator, ThePlayerStandsInTheIconPixelForPixel) {
    // The figure spans columns 3 to 20 and rows 0 to 22 of its frame: at 24 x 24 it keeps
    // its place (a column of margin either way is the frame's own); at 48 x 48 it is drawn
    // twice as large, centred; at 256 x 256 eleven times.
    struct Case { uint32_t side; int scale; int x0, y0; } cases[] = {
        {24, 1, 0, 0}, {48, 2, 0, 1}, {256, 11, -4, 1},
    };
    for (const Case& c : cases) {
        std::string path = IconDir + std::to_string(c.side) + "x" + std::to_string(c.side) + "/apps/bludiste.png";
        uint32_t side = 0;
        std::vector<uint8_t> icon = ReadRgba(path, side);
        ASSERT_EQ(side, c.side) << path;
        ExpectFigure(icon, side, c.scale, c.x0, c.y0, path);
    }
    std::vector<uint8_t> window(WindowIconRgba, WindowIconRgba + sizeof WindowIconRgba);
    ASSERT_EQ(window.size(), size_t(WindowIconSide) * WindowIconSide * 4);
    uint32_t side = 0;
    EXPECT_EQ(window, ReadRgba(IconDir + "64x64/apps/bludiste.png", side)) << "the window's icon is the 64 x 64 one";
}

TEST(IconGenerator, AMalformedSpriteSheetFailsTheBuild) {
    std::string dir = MakeScratchDir();
    std::string sheet = ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/assets/sprites.txt");
    size_t frame = sheet.find("# sprite 18:");
    ASSERT_NE(frame, std::string::npos);
    sheet[sheet.find('\n', frame) + 1] = 'x';     // an unknown character in its first row
    WriteFileBytes(dir + "sprites.txt", sheet);
    std::string cmd = "'";   // appended piece by piece: g++ 12 misreads "'" + string as overlapping
    cmd += std::string(BLUDISTE_BINARY_DIR) + "/make_icon' '" + dir + "sprites.txt' '" + dir + "icons' '" + dir +
           "icon.h' 2>'" + dir + "err'";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadFileBytes(dir + "err").find("sprites.txt:"), std::string::npos) << ReadFileBytes(dir + "err");
    EXPECT_FALSE(FileExists(dir + "icon.h"));
}
