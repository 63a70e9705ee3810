// The maze editor in cell mode through the runner: where a drop lands, moving and copying
// cells, Fill and Clear, the clipboard box, the grid switch, and the level kept between
// visits while the game's own level stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/editors_support.h"

namespace {

// A pointer position for the release; the image's corner is 8 pixels up and left of it.
std::string Release(int x, int y) { return At(x, y); }

constexpr int GridButtonX = 296 + 56 * 4;   // the left end of the Grid button

} // namespace

TEST(MazeEditorCells, ADropLandsOnTheCellNearestTheImagesCorner) {
    // Tile 3 from the palette, let go with the image's corner at these offsets from a
    // cell's corner (8 + 24 c, 40 + 24 r).
    struct Case { int x, y; int c, r; } cases[] = {
        {128 + 11 + 8, 160 + 8, 5, 5},    // 11 pixels right: that cell
        {248 + 12 + 8, 160 + 8, 11, 5},   // 12 pixels right: the next one
        {368 + 8, 160 + 11 + 8, 15, 5},   // 11 pixels down: that cell
        {416 + 8, 160 + 12 + 8, 17, 6},   // 12 pixels down: the next one
        {56 + 8, 28, 2, 0},               // above the board: row 0
        {104 + 8, 39, 4, 0},
    };
    std::string script = ToEditor + PaintTile(3, TileColours[3]);
    std::vector<CellWithCode> expected;
    for (const Case& c : cases) {
        script += Drag(PaletteBox(3), Release(c.x, c.y));
        expected.push_back({c.c, c.r, 3});
    }
    // Not over the board nor over the clipboard box: nothing happens.
    script += Drag(PaletteBox(3), Release(400, 27)) + Drag(PaletteBox(3), Release(200, 20));
    RunResult run = RunEditor(script + RedrawnBoard + "shot board\n");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "board")), CodesWith(expected));
}

TEST(MazeEditorCells, RightDragMovesAndLeftDragCopies) {
    std::string script = ToEditor + PaintTiles() + Drag(PaletteBox(3), OnCell(3, 3)) +
                         Drag(PaletteBox(4), OnCell(6, 3)) + Drag(PaletteBox(5), OnCell(9, 3));
    // Right button from (3, 3) to (3, 8), looked at halfway; left from (6, 3) to (6, 8);
    // right from (9, 3) to the toolbar, where the drop is cancelled.
    script += "mouse " + OnCell(3, 3) + "\ndown right\nwait 60\nmouse " + OnCell(3, 6) + "\nwait 60\nshot moving\n" +
              "mouse " + OnCell(3, 8) + "\nwait 60\nup right\nwait 100\n";
    script += Drag(OnCell(6, 3), OnCell(6, 8)) + Drag(OnCell(9, 3), At(400, 20), "right");
    RunResult run = RunEditor(script + RedrawnBoard + "shot board\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot moving = ReadShotIndices(run, "moving");
    EXPECT_EQ(CellCode(moving, 3, 3), 0) << "the source is emptied at once";
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "board")),
              CodesWith({{3, 8, 3}, {6, 3, 4}, {6, 8, 4}}));
}

TEST(MazeEditorCells, FillTurnsOnlyFloorIntoDotsAndClearEmptiesAll) {
    std::string script = ToEditor + PaintTiles() + Drag(PaletteBox(4), OnCell(0, 0)) +
                         Drag(PaletteBox(6), OnCell(25, 17)) + Drag(PaletteBox(2), OnCell(12, 9));
    RunResult run = RunEditor(script + "key v\nwait 400\nshot filled\nkey S\nwait 400\nshot cleared\n");
    ASSERT_EQ(run.status, 3) << run.log;
    std::vector<int> filled(468, 1);
    filled[0] = 4;
    filled[467] = 6;
    filled[26 * 9 + 12] = 2;
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "filled")), filled);
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "cleared")), std::vector<int>(468, 0));
}

TEST(MazeEditorCells, TheClipboardBoxTakesDropsInCellModeOnly) {
    // A figure dropped on box 7 in figure mode is cancelled (after a cell drag of code 3,
    // so a stale code would show); in cell mode a dropped tile fills the clipboard.
    const std::string box7 = At(244, 20);
    std::string script = ToEditor + PaintTiles() + Drag(PaletteBox(3), OnCell(1, 1)) + "click 271 20\nwait 400\n" +
                         Drag(PaletteBox(5), box7) + "click 271 20\nwait 400\nshot before\n" +
                         Drag(PaletteBox(2), box7) + RedrawnBoard + "shot after\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    Shot before = ReadShotIndices(run, "before"), after = ReadShotIndices(run, "after");
    EXPECT_EQ(ShotPixel(before, 240, 16), 0) << "the clipboard is still empty";
    EXPECT_TRUE(FigureCells(before).empty());
    EXPECT_EQ(BoardCodes(before), CodesWith({{1, 1, 3}}));
    for (int y = 8; y < 32; ++y)
        for (int x = 232; x < 256; ++x) ASSERT_EQ(ShotPixel(after, x, y), TileColours[2]) << x << "," << y;
    EXPECT_EQ(BoardCodes(after), CodesWith({{1, 1, 3}}));
}

TEST(MazeEditorCells, GridTwiceGivesGridAndButtonBack) {
    // Grid lines run over the last column and row of every cell; the button is pressed
    // (dark top edge) while they show.
    RunResult run = RunEditor(ToEditor + PaintTile(1, TileColours[1]) + "key v\nwait 400\nshot on\nkey m\nwait 400\n"
                              "shot off\nkey M\nwait 400\nshot again\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot on = ReadShotIndices(run, "on"), off = ReadShotIndices(run, "off"), again = ReadShotIndices(run, "again");
    EXPECT_EQ(ShotPixel(on, 31, 100), 8);
    EXPECT_EQ(ShotPixel(on, 100, 63), 8);
    EXPECT_EQ(ShotPixel(on, GridButtonX, 8), 8);
    EXPECT_EQ(ShotPixel(off, 31, 100), TileColours[1]);
    EXPECT_EQ(ShotPixel(off, 100, 63), TileColours[1]);
    EXPECT_EQ(ShotPixel(off, GridButtonX, 8), 15);
    EXPECT_EQ(again, on);
}

TEST(MazeEditorCells, AVisitKeepsItsLevelAndTheGamesLevelStays) {
    // A game is left running (Escape), the editor is visited and changed, and the game
    // goes on in its own level; a second visit shows the editor's level as it was left.
    // Every figure is walled in, so the game's board keeps still.
    LevelRecord level = MapLevel({Walls, "#P#......o......$......#1#", Walls, "#2##3##4##################"},
                                 {DirRight, DirLeft, DirLeft, DirLeft, DirLeft});
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    std::string script = NewGame + "key Escape\nwait 2500\nkey e\nwait 1500\n" + PaintTiles() +
                         Drag(PaletteBox(4), OnCell(2, 2)) + Drag(PaletteBox(2), OnCell(20, 15)) + "shot left\n" +
                         "key k\nwait 2500\nkey p\nwait 6500\nshot game\nkey Escape\nwait 2500\nkey e\nwait 1500\n"
                         "shot back\n";
    RunResult run = RunLimited(dir, MakeScratchDir(), script);
    ASSERT_EQ(run.status, 3) << run.log;
    Shot game = ReadShotIndices(run, "game");
    const std::vector<int> figures = {26 + 1, 26 + 24, 78 + 1, 78 + 4, 78 + 7};
    for (int cell = 0; cell < 468; ++cell)
        if (std::find(figures.begin(), figures.end(), cell) == figures.end()) {
            EXPECT_TRUE(CellShowsTile(game, level, cell % 26, cell / 26, level.Grid[cell])) << cell;
        }
    EXPECT_EQ(FieldNumber(game, LevelFieldX, StatusFieldY, 3), 1);
    EXPECT_EQ(ReadShotIndices(run, "back"), ReadShotIndices(run, "left"));
}
