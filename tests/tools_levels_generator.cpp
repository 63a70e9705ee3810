// The level-set generator: a good level source builds, and every kind of malformed source
// or unreachable dot stops the build with the place named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "records/level_set.h"
#include "tests/test_support.h"

namespace {

// The generator sits beside the runner in the build directory.
std::string Generator() {
    // The directory part keeps its slash. If the runner's path has none, rfind gives npos, adding
    // 1 wraps to 0, and the bare program name remains.
    std::string runner = BLUDISTE_RUNNER;
    return runner.substr(0, runner.rfind('/') + 1) + "make_levels";
}


struct Build {
    // The exit code, or -1 when the command did not exit normally, so a crash is never mistaken
    // for a reported error.
    int status;
    std::string log;
    // The bytes of OUT.BLD, empty when no such file was left.
    std::string output;
};

// The output path goes before the sources, in the order given. Each run needs a directory of its
// own, since an OUT.BLD left there by an earlier run would be read as this one's. The paths stand
// in single quotes for the shell and so must not contain one.
Build RunGenerator(const std::string& dir, const std::vector<std::string>& sources) {
    std::string cmd = std::string("'") + Generator() + "' '" + dir + "OUT.BLD'";
    for (const std::string& s : sources) cmd += " '" + s + "'";
    cmd += " >'" + dir + "log.txt' 2>&1";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFileBytes(dir + "log.txt"),
            FileExists(dir + "OUT.BLD") ? ReadFileBytes(dir + "OUT.BLD") : ""};
}

// The first level's source with its line `line` (counted from 1) replaced.
std::string WithLine(const std::string& source, size_t line, const std::string& text) {
    // The line must exist and end in a newline. That newline is kept, so a text without one leaves
    // the numbers of all later lines as they were.
    size_t start = 0;
    for (size_t i = 1; i < line; ++i) start = source.find('\n', start) + 1;
    size_t end = source.find('\n', start);
    return source.substr(0, start) + text + source.substr(end);
}

// Counted from 1 as WithLine expects, 0 when no line starts with prefix. The source must end in a
// newline: only then does the position reach source.size() and end the loop.
size_t LineOf(const std::string& source, const std::string& prefix) {
    size_t line = 1;
    for (size_t at = 0; at < source.size(); at = source.find('\n', at) + 1, ++line)
        if (source.compare(at, prefix.size(), prefix) == 0) return line;
    return 0;
}

// A small level: a ring of corridor round a block, everything open to the player.
std::string SmallLevel() {
    std::string s = "level 1 Test\nfacing P right 1 left\nmap\n";
    for (int r = 0; r < 18; ++r) {
        std::string row(26, '#');
        if (r >= 1 && r <= 16) {
            for (int c = 1; c <= 24; ++c)
                if (r == 1 || r == 16 || c == 1 || c == 24) row[c] = '.';
        }
        // Start marks and special cells replace dots of the ring, so each kind of cell lies where
        // the player can reach it.
        if (r == 1) { row[1] = 'P'; row[5] = 'o'; row[6] = '$'; row[7] = '='; row[8] = ' '; }
        if (r == 16) { row[24] = '1'; row[23] = '%'; }
        s += "|" + row + "|\n";
    }
    // Every tile row has one colour, (k * 5 + y) % 16, so tiles and rows differ: tile 1 begins
    // with colour 5, tile 3 with 15.
    for (int k = 0; k < 7; ++k) {
        s += "tile " + std::to_string(k) + "\n";
        for (int y = 0; y < 24; ++y) s += std::string(24, "0123456789ABCDEF"[(k * 5 + y) % 16]) + "\n";
    }
    return s;
}

} // namespace

TEST(LevelSources, GoodSourceBuildsItsRecords) {
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "a.txt", SmallLevel());
    Build b = RunGenerator(dir, {dir + "a.txt"});
    ASSERT_EQ(b.status, 0) << b.log;
    // One source makes two records: the set's header, then the level, which is why the copy starts
    // one record in.
    ASSERT_EQ(b.output.size(), size_t(2 * LevelRecordSize));
    LevelRecord level;
    std::memcpy(&level, b.output.data() + LevelRecordSize, sizeof level);
    EXPECT_EQ(level.Marker, LevelMarker);
    // The cells under the marks P and 1 are expected as 0, the same code as the blank at column 8.
    struct Cell { int c, r; uint8_t code; } cells[] = {
        {0, 0, 4}, {1, 1, 0}, {2, 1, 1}, {5, 1, 2}, {6, 1, 3}, {7, 1, 6}, {8, 1, 0}, {23, 16, 5}, {24, 16, 0},
        {12, 8, 4},
    };
    for (const Cell& k : cells) EXPECT_EQ(level.Grid[k.r * 26 + k.c], k.code) << k.c << "," << k.r;
    // A cell is 24 pixels wide and the grid begins at (8, 40), so P in column 1, row 1 starts at
    // (32, 64).
    EXPECT_EQ(level.Starts[0].X, 8 + 24);
    EXPECT_EQ(level.Starts[0].Y, 40 + 24);
    EXPECT_EQ(level.Starts[0].Direction, 2);
    EXPECT_EQ(level.Starts[1].X, 8 + 24 * 24);
    EXPECT_EQ(level.Starts[1].Direction, 1);
    EXPECT_EQ(level.Starts[2].X, 0) << "a pursuer without a mark is left to a random start";
    // Tile 1, row 0 is colour 5: planes 0 and 2 set, 1 and 3 clear.
    EXPECT_EQ(level.Tiles[1][0], 0xFF);
    // A plane's part of a row is 24 pixels, or 3 bytes, so steps of 3 go from plane to plane.
    EXPECT_EQ(level.Tiles[1][3], 0x00);
    EXPECT_EQ(level.Tiles[1][6], 0xFF);
    EXPECT_EQ(level.Tiles[1][9], 0x00);
}

TEST(LevelSources, MalformedSourcesFailTheBuild) {
    const std::string good = SmallLevel();
    const size_t map = LineOf(good, "map"), tile3 = LineOf(good, "tile 3");
    // Map row r of the good source with the cell in column c changed.
    auto cell = [&](int r, int c, char ch) {
        size_t line = map + 1 + size_t(r);
        size_t at = 0;
        for (size_t i = 1; i < line; ++i) at = good.find('\n', at) + 1;
        std::string row = good.substr(at + 1, 26);
        row[size_t(c)] = ch;
        return WithLine(good, line, "|" + row + "|");
    };
    auto firstLines = [&](size_t n) {
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) at = good.find('\n', at) + 1;
        return good.substr(0, at);
    };
    std::string noDots = "level 1 Empty\nmap\n";
    for (int r = 0; r < 18; ++r) noDots += "|" + std::string(26, r == 0 || r == 17 ? '#' : ' ') + "|\n";
    noDots += good.substr(good.find("tile 0"));

    // Each source breaks one rule and keeps the others, so the message can be tied to its cause.
    // The tile row ending in G, for example, still has 24 characters, so its length cannot be what
    // is refused.
    struct Case { const char* what; std::string source; const char* says; } cases[] = {
        {"an unknown map character", cell(2, 1, 'x'), "unknown map character"},
        {"a tab for a floor", cell(2, 1, '\t'), "unknown map character"},
        {"a short map row", WithLine(good, map + 3, "|#" + std::string(22, '#') + ".|"), "26 cells"},
        {"a map row without bars", WithLine(good, map + 3, " #" + std::string(22, '#') + ".# "), "26 cells"},
        {"two player starts", cell(2, 1, 'P'), "second start"},
        {"a start without facing", cell(2, 1, '2'), "no facing"},
        {"a facing without start", WithLine(good, 2, "facing P right 1 left 3 up"), "not on the map"},
        {"a facing that is no direction", WithLine(good, 2, "facing P north 1 left"), "bad facing"},
        {"a wrong level number", WithLine(good, 1, "level 2 Test"), "level number"},
        {"a tile row too short", WithLine(good, tile3 + 4, std::string(23, '1')), "24 colour digits"},
        {"a tile colour that is no digit", WithLine(good, tile3 + 4, std::string(23, '1') + "G"), "colour digit"},
        {"a tile missing", good.substr(0, good.find("tile 6")), "ends where"},
        {"a tile out of order", WithLine(good, tile3, "tile 4"), "tile 3"},
        {"a map cut short", firstLines(map + 10), "map row"},
        {"text after the tiles", good + "tile 7\n", "after the last tile"},
        {"a dot walled in", cell(8, 12, '.'), "cannot be reached"},
        {"a ten-point cell walled in", cell(8, 12, '$'), "cannot be reached"},
        {"a level without dots", noDots, "without dots"},
    };
    for (const Case& k : cases) {
        std::string dir = MakeScratchDir();
        WriteFileBytes(dir + "a.txt", k.source);
        Build b = RunGenerator(dir, {dir + "a.txt"});
        // Exactly 1, as a crash gives -1 and a program the shell cannot find gives 127.
        EXPECT_EQ(b.status, 1) << k.what;
        EXPECT_NE(b.log.find(k.says), std::string::npos) << k.what << ": " << b.log;
        EXPECT_NE(b.log.find("a.txt"), std::string::npos) << k.what << " does not name the source";
        EXPECT_TRUE(b.output.empty()) << k.what << " left a level set behind";
    }
}
