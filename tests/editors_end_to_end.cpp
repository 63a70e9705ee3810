// A level made from an empty maze editor to the game: tiles painted, cells and figures
// dropped, refused by the protected set that comes with the game, saved as level 1 of a
// new set of the player's own, and played from the menu's single-level entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "records/level_set.h"
#include "tests/editors_support.h"
#include "tests/level_dialog_support.h"

namespace {

// The level drawn: dots everywhere (Fill), a wall across row 8 from column 3 to 22, a
// big dot at (1, 16), ten points at (24, 1); the player facing right at (1, 1) and the
// four pursuers facing left, right, up and down.
struct Start { int c, r, box, dir; };
const Start Starts[5] = {{1, 1, 1, 2}, {20, 12, 4, 1}, {5, 15, 5, 2}, {12, 3, 6, 3}, {24, 16, 7, 4}};

std::vector<int> DrawnCodes() {
    std::vector<int> codes(468, 1);
    for (int c = 3; c <= 22; ++c) codes[size_t(26 * 8 + c)] = 4;
    codes[26 * 16 + 1] = 2;
    codes[26 * 1 + 24] = 3;
    return codes;
}

std::string DrawLevel() {
    std::string script = PaintTiles() + "key v\nwait 400\n";
    for (int c = 3; c <= 22; ++c) script += Drag(PaletteBox(4), OnCell(c, 8));
    script += Drag(PaletteBox(2), OnCell(1, 16)) + Drag(PaletteBox(3), OnCell(24, 1)) + "click 271 20\nwait 400\n";
    for (const Start& s : Starts) script += Drag(PaletteBox(s.box), OnCell(s.c, s.r));
    return script;
}

// U opens the save dialog on the set in use; S edits its name (Ctrl+Delete empties it).
const std::string SaveIntoShippedSet = "key u\nwait 1500\nkey Enter\nwait 800\nshot protected\nkey Escape\nwait 800\n";
const std::string SaveIntoOwnSet = "key u\nwait 1500\nkey s\nwait 300\nkey Ctrl+Delete\nwait 100\ntype MOJE.BLD\n"
                                   "wait 300\nkey Enter\nwait 800\nshot notice\nkey Enter\nwait 800\nkey Enter\nwait 1000\n";
// K leaves the editor, R chooses a level to play: the dialog shows the new set's level 1.
const std::string PlayIt = "key k\nwait 2500\nkey r\nwait 2500\nshot choose\nkey Enter\nwait 1500\nshot play\n";

} // namespace

TEST(EditorsEndToEnd, ALevelDrawnSavedIntoANewSetAndPlayed) {
    DescrambleTexts();
    std::string dir = MakeGameDirCopy();
    const std::string shipped = ReadFileBytes(dir + "BLUDISTE.BLD");
    RunResult run = RunLimited(dir, MakeScratchDir(), ToEditor + DrawLevel() + SaveIntoShippedSet + SaveIntoOwnSet + PlayIt);
    ASSERT_EQ(run.status, 3) << run.log;

    // The shipped set refused the level and was not touched; the new name was not a set yet.
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "protected"), DlgProtectedSetQuestion));
    EXPECT_EQ(ReadFileBytes(dir + "BLUDISTE.BLD"), shipped);
    EXPECT_TRUE(MessageBoxShows(ReadShotIndices(run, "notice"), DlgLevelSetUnopenable));

    // The new set: a header and level 1 as drawn.
    std::string bytes = ReadFileBytes(dir + "MOJE.BLD");
    ASSERT_EQ(bytes.size(), 2u * LevelRecordSize);
    EXPECT_TRUE(HasLevelSetSignature(ReadHeader(dir + "MOJE.BLD")));
    LevelRecord saved;
    std::memcpy(&saved, bytes.data() + LevelRecordSize, sizeof saved);
    EXPECT_EQ(saved.Marker, LevelMarker);
    EXPECT_EQ(std::vector<int>(saved.Grid, saved.Grid + 468), DrawnCodes());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(saved.Starts[i].X, 8 + 24 * Starts[i].c) << i;
        EXPECT_EQ(saved.Starts[i].Y, 40 + 24 * Starts[i].r) << i;
        EXPECT_EQ(saved.Starts[i].Direction, Starts[i].dir) << i;
    }
    for (int k = 0; k < 7; ++k)
        for (int p = 0; p < 576; p += 23) EXPECT_EQ(TileColour(saved, k, p % 24, p / 24), TileColours[k]) << k;

    // Chosen from entry 5 and played: the board is the saved level, the figures stand on
    // their start cells behind the first ready banner, the dots are counted.
    EXPECT_TRUE(PreviewShows(ReadShotIndices(run, "choose"), saved));
    Shot play = ReadShotIndices(run, "play");
    EXPECT_EQ(FieldNumber(play, LevelFieldX, StatusFieldY, 3), 1);
    EXPECT_EQ(FieldNumber(play, DotsFieldX, StatusFieldY, 3), 447);
    std::vector<int> starts;
    for (const Start& s : Starts) starts.push_back(26 * s.r + s.c);
    for (int cell = 0; cell < 468; ++cell) {
        int c = cell % 26, r = cell / 26;
        bool underBanner = 8 + 24 * c + 23 >= 240 && 8 + 24 * c <= 400 && 40 + 24 * r + 23 >= 224 && 40 + 24 * r <= 291;
        bool start = std::find(starts.begin(), starts.end(), cell) != starts.end();
        if (underBanner) continue;
        EXPECT_NE(CellShowsTile(play, saved, c, r, saved.Grid[cell]), start) << c << "," << r;
    }
}

// A level is edited as it is: loaded and saved back it is the same file, and the editor's
// own rules act on its real bytes (Fill makes only floor into dots; a pursuer facing 0 is
// picked up as palette box 0 + 3, the player facing down).
TEST(EditorsEndToEnd, ALevelWithBytesNoTileHasIsSavedBackAsItWas) {
    const LevelRecord level = LevelWithForeignBytes();
    const std::string set = LevelSetBytes(HeaderWithScores({}), {level});
    const std::string load = ToEditor + "key n\nwait 1500\nkey Enter\nwait 1000\n";
    const std::string save = "key u\nwait 1500\nkey Enter\nwait 800\nkey Enter\nwait 1000\n";
    struct Case {
        const char* what;
        std::string edit;
        LevelRecord saved;
    } cases[] = {
        {"unedited", "", level},
        {"filled", "key v\nwait 400\n", level},
        {"a pursuer moved", "", level},
    };
    for (uint8_t& code : cases[1].saved.Grid)
        if (code == CellFloor) code = CellDot;
    cases[2].edit = "click 271 20\nwait 400\n" + Drag(OnCell(1, 3), OnCell(5, 3));
    cases[2].saved.Starts[0] = StartPosition{8 + 24 * 5, 40 + 24 * 3, DirDown};
    cases[2].saved.Starts[2] = StartPosition{0, 0, 0};
    for (const Case& c : cases) {
        std::string dir = GameDirWith(set);
        RunResult run = RunLimited(dir, MakeScratchDir(), load + c.edit + save);
        ASSERT_EQ(run.status, 3) << c.what << "\n" << run.log;
        const std::string bytes = ReadFileBytes(dir + "BLUDISTE.BLD");
        ASSERT_EQ(bytes.size(), 2u * LevelRecordSize) << c.what;
        EXPECT_EQ(bytes.substr(0, LevelRecordSize), set.substr(0, LevelRecordSize))
            << c.what << ": the header";
        LevelRecord saved;
        std::memcpy(&saved, bytes.data() + LevelRecordSize, sizeof saved);
        EXPECT_EQ(std::vector<uint8_t>(saved.Grid, saved.Grid + GridCells),
                  std::vector<uint8_t>(c.saved.Grid, c.saved.Grid + GridCells))
            << c.what;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(saved.Starts[i].X, c.saved.Starts[i].X) << c.what << ", start " << i;
            EXPECT_EQ(saved.Starts[i].Y, c.saved.Starts[i].Y) << c.what << ", start " << i;
            EXPECT_EQ(saved.Starts[i].Direction, c.saved.Starts[i].Direction) << c.what << ", start " << i;
        }
        EXPECT_EQ(std::memcmp(&saved, &c.saved, sizeof saved), 0) << c.what << ": the whole record";
    }
}

TEST(EditorsEndToEnd, ALoadedLevelBringsItsTilesCellsAndStartsAndItsNumberStays) {
    // Level 2 of a set of two is loaded with N, Up and Enter; the palette and the board
    // show it, figure mode its starts; the next visit's save dialog offers number 2.
    DescrambleTexts();
    LevelRecord first = MapLevel({Walls, "#P.....1#", Walls}, {DirRight, DirLeft, DirLeft, DirLeft, DirLeft});
    LevelRecord second = MapLevel({Walls, "#..o..$..=..%..#", "#P#1#2#3#4#", Walls},
                                  {DirDown, DirLeft, DirRight, DirUp, DirDown});
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {first, second}));
    std::string script = ToEditor + "key n\nwait 1500\nkey Up\nwait 300\nkey Enter\nwait 1000\nshot cells\n" +
                         "click 271 20\nwait 400\nshot figures\nkey k\nwait 2500\nkey e\nwait 1500\nkey u\nwait 1500\n"
                         "shot save\n";
    RunResult run = RunLimited(dir, MakeScratchDir(), script);
    ASSERT_EQ(run.status, 3) << run.log;
    Shot cells = ReadShotIndices(run, "cells");
    for (int k = 0; k < 7; ++k)
        for (int p = 0; p < 576; ++p)
            ASSERT_EQ(ShotPixel(cells, 32 * k + 8 + p % 24, 8 + p / 24), TileColour(second, k, p % 24, p / 24)) << k;
    // The grid lines cover the last column and row of every cell.
    for (int cell = 0; cell < 468; ++cell)
        for (int p = 0; p < 576; ++p) {
            if (p % 24 == 23 || p / 24 == 23) continue;
            ASSERT_EQ(ShotPixel(cells, 8 + 24 * (cell % 26) + p % 24, 40 + 24 * (cell / 26) + p / 24),
                      TileColour(second, second.Grid[cell], p % 24, p / 24)) << cell;
        }
    // The figures stand on the start cells of row 2 and nowhere else.
    Shot figures = ReadShotIndices(run, "figures");
    std::vector<int> changed;
    for (int cell = 0; cell < 468; ++cell)
        for (int p = 0; p < 576; ++p) {
            int x = 8 + 24 * (cell % 26) + p % 24, y = 40 + 24 * (cell / 26) + p / 24;
            if (ShotPixel(figures, x, y) != ShotPixel(cells, x, y)) {
                changed.push_back(cell);
                break;
            }
        }
    EXPECT_EQ(changed, (std::vector<int>{53, 55, 57, 59, 61}));
    EXPECT_EQ(DialogNumber(ReadShotIndices(run, "save")), 2);
}
