// The maze editor in figure mode through the runner: placing the player and the
// pursuers, a fifth pursuer, a figure dropped on another, Clear and Fill of the starts,
// and figures that survive the grid switch and the mode switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/editors_support.h"

namespace {

const std::string ModeButton = "click 271 20\nwait 400\n";
const std::string ToFigures = ToEditor + ModeButton + "shot palette\n";
// Back to cell mode and into figure mode again: the figures are drawn anew from the
// start positions, with the frames their directions give.
const std::string FiguresRedrawn = ModeButton + ModeButton;

int Cell(int c, int r) { return 26 * r + c; }

struct Placed { int c, r, box; };

// The board shows exactly these figures, each as in its palette box.
void ExpectFigures(const RunResult& run, const std::string& shot, const std::vector<Placed>& placed) {
    Shot board = ReadShotIndices(run, shot), palette = ReadShotIndices(run, "palette");
    std::vector<int> cells;
    for (const Placed& p : placed) {
        cells.push_back(Cell(p.c, p.r));
        EXPECT_TRUE(CellShowsFigure(board, p.c, p.r, palette, p.box)) << shot << ": box " << p.box << " at " << p.c
                                                                      << "," << p.r;
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(FigureCells(board), cells) << shot;
}

} // namespace

TEST(MazeEditorFigures, AFifthPursuerMovesPursuerFour) {
    // Pursuers facing left, right, up and down; the fifth, facing left, takes the place of
    // the fourth and its direction.
    std::string script = ToFigures;
    for (int i = 0; i < 4; ++i) script += Drag(PaletteBox(4 + i), OnCell(2 + 3 * i, 2));
    script += Drag(PaletteBox(4), OnCell(14, 2)) + "shot dropped\n" + FiguresRedrawn + "shot redrawn\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    const std::vector<Placed> expected = {{2, 2, 4}, {5, 2, 5}, {8, 2, 6}, {14, 2, 4}};
    ExpectFigures(run, "dropped", expected);
    ExpectFigures(run, "redrawn", expected);
}

TEST(MazeEditorFigures, ThePlayerDroppedOnPursuerTwoRemovesIt) {
    // Pursuer 2's entry is free again: the next pursuer takes it, and pursuer 4 stays.
    std::string script = ToFigures;
    for (int i = 0; i < 4; ++i) script += Drag(PaletteBox(4 + i), OnCell(2 + 3 * i, 2));
    script += Drag(PaletteBox(1), OnCell(5, 2)) + Drag(PaletteBox(6), OnCell(14, 2)) + FiguresRedrawn + "shot board\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    ExpectFigures(run, "board", {{2, 2, 4}, {5, 2, 1}, {8, 2, 6}, {11, 2, 7}, {14, 2, 6}});
}

TEST(MazeEditorFigures, TheSecondPlayerMovesTheFirstAndAFigureDroppedOffTheBoardIsGone) {
    std::string script = ToFigures + Drag(PaletteBox(0), OnCell(3, 3)) + Drag(PaletteBox(3), OnCell(10, 10)) +
                         Drag(PaletteBox(5), OnCell(20, 4)) + Drag(OnCell(20, 4), OnCell(21, 12)) +
                         Drag(PaletteBox(7), OnCell(6, 6)) + Drag(OnCell(6, 6), At(500, 20)) + FiguresRedrawn +
                         "shot board\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    ExpectFigures(run, "board", {{10, 10, 3}, {21, 12, 5}});
}

TEST(MazeEditorFigures, ClearTakesTheFiguresAndLeavesTheCells) {
    std::string script = ToEditor + PaintTiles() + Drag(PaletteBox(4), OnCell(4, 4)) +
                         Drag(PaletteBox(3), OnCell(5, 4)) + ModeButton + "shot palette\n" +
                         Drag(PaletteBox(0), OnCell(4, 4)) + Drag(PaletteBox(6), OnCell(9, 9)) +
                         "key s\nidle\nshot cleared\n" + RedrawnBoard + ModeButton + "shot cells\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    ExpectFigures(run, "cleared", {});
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "cleared")), CodesWith({{4, 4, 4}, {5, 4, 3}}));
    EXPECT_EQ(BoardCodes(ReadShotIndices(run, "cells")), CodesWith({{4, 4, 4}, {5, 4, 3}}));
}

TEST(MazeEditorFigures, FillPlacesTheMissingFiguresOnly) {
    // The player stands; Fill gives the four pursuers random starts on open cells.
    std::string script = ToFigures + Drag(PaletteBox(2), OnCell(0, 0)) + "key V\nidle\nshot filled\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    Shot filled = ReadShotIndices(run, "filled");
    std::vector<int> cells = FigureCells(filled);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], 0);
    EXPECT_TRUE(CellShowsFigure(filled, 0, 0, ReadShotIndices(run, "palette"), 2));
}

TEST(MazeEditorFigures, FiguresStayThroughTheGridSwitch) {
    // Turning the grid off draws the board and then the figures again.
    std::string script = ToFigures + Drag(PaletteBox(1), OnCell(7, 7)) + Drag(PaletteBox(7), OnCell(8, 7)) +
                         "key m\nidle\nshot off\nkey m\nidle\nshot on\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    ExpectFigures(run, "off", {{7, 7, 1}, {8, 7, 7}});
    ExpectFigures(run, "on", {{7, 7, 1}, {8, 7, 7}});
    EXPECT_EQ(ShotPixel(ReadShotIndices(run, "off"), 31, 300), 0);
    EXPECT_EQ(ShotPixel(ReadShotIndices(run, "on"), 31, 300), 8);
}
