// The font generator: the art builds, and art that breaks a fixed icon or inks a blank
// glyph stops the build, naming the glyph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "tests/test_support.h"

namespace {

std::string Generator() { return std::string(BLUDISTE_GAME_DIR) + "/../make_font"; }

struct FontBuild { int status; std::string log; };

// Builds the shipped art with the row after glyph `code`'s header replaced by `row`.
FontBuild BuildWithRow(const std::string& code, const std::string& row) {
    std::string art = ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/assets/font.txt");
    if (!code.empty()) {
        size_t header = art.find("# " + code);
        EXPECT_NE(header, std::string::npos) << code;
        size_t first = art.find('\n', header) + 1;
        art.replace(first, 8, row);
    }
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "font.txt", art);
    std::string cmd = "'";   // appended piece by piece: g++ 12 misreads "'" + string as overlapping
    cmd += Generator() + "' '" + dir + "font.txt' '" + dir + "font.cpp' 2>'" + dir + "log'";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFileBytes(dir + "log")};
}

} // namespace

TEST(FontGenerator, FixedGlyphsHoldTheirShapes) {
    struct Case { const char* code; const char* row; const char* named; } cases[] = {
        {"", "", nullptr},                                  // the shipped art builds
        {"0x14", "#.......", "icon glyph 0x14"},            // the tick
        {"0x01", "........", "icon glyph 0x01"},            // an arrow
        {"0x20", "...#....", "glyph 0x20 must be blank"},   // the space
    };
    for (const Case& c : cases) {
        FontBuild build = BuildWithRow(c.code, c.row);
        EXPECT_EQ(build.status, c.named ? 1 : 0) << c.code << ": " << build.log;
        if (c.named) {
            EXPECT_NE(build.log.find(c.named), std::string::npos) << build.log;
        }
    }
}
