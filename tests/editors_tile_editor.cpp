// The tile editor through the runner: painting with both buttons, every tool button on
// the screen, pasting from the maze editor's palette and the clipboard, the live palette
// box, and OK and Cancel by mouse and by key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editors/tile_tools.h"
#include "tests/editors_support.h"

namespace {

// The picture as the magnified view shows it.
std::vector<uint8_t> Magnified(const Shot& shot) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pixels.push_back(ShotPixel(shot, 211 + 8 * x, 139 + 8 * y));
    return pixels;
}

// The picture as palette box k of the maze editor shows it.
std::vector<uint8_t> PaletteTile(const Shot& shot, int k) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pixels.push_back(ShotPixel(shot, 32 * k + 8 + x, 8 + y));
    return pixels;
}

std::vector<uint8_t> Plain(uint8_t colour) { return std::vector<uint8_t>(576, colour); }

} // namespace

TEST(TileEditorRuns, BothButtonsPaintAndTheRightOneWins) {
    // Left 15 and right 0 on entry; right becomes 12, then left 10. The pixels of row 1:
    // left, right, both (the left let go first: the right alone paints last), then left in
    // the new colour.
    std::string script = ToEditor + OpenTileEditor(0) + "click " + Swatch(12) + " right\nwait 300\n" +
                         "click " + TilePixel(1, 1) + "\nwait 300\nclick " + TilePixel(2, 1) +
                         " right\nwait 300\n" + "mouse " + TilePixel(3, 1) +
                         "\ndown left\ndown right\nwait 300\nup left\nup right\nwait 100\n" + "click " +
                         Swatch(10) + "\nwait 300\nclick " + TilePixel(4, 1) + "\nidle\nshot open\n" +
                         "click " + OkButton + "\nidle\nshot board\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    std::vector<uint8_t> expected = Plain(0);
    expected[24 + 1] = 15;
    expected[24 + 2] = 12;
    expected[24 + 3] = 12;
    expected[24 + 4] = 10;
    Shot open = ReadShotIndices(run, "open"), board = ReadShotIndices(run, "board");
    EXPECT_EQ(Magnified(open), expected);
    EXPECT_EQ(PaletteTile(open, 0), expected) << "the palette box follows at once";
    EXPECT_EQ(ShotPixel(open, 205, 380), 12) << "the indicator's outer part is the right colour";
    EXPECT_EQ(ShotPixel(open, 219, 391), 10) << "its inner part the left one";
    // OK: the board is drawn with the new tile (every cell is floor).
    for (int x = 0; x < 5; ++x) EXPECT_EQ(ShotPixel(board, 8 + 24 * 9 + x, 40 + 24 * 9 + 1), expected[24 + x]) << x;
}

TEST(TileEditorRuns, EveryToolButtonActsOnThePicture) {
    // One white pixel at (1, 2) on black, then one press of a button; the view shows what
    // that tool makes of the picture.
    struct Case { int x, y; uint8_t tool; } cases[] = {
        {220, 352, ToolShiftLeft}, {252, 352, ToolInvert}, {284, 352, ToolBlankBelow},
        {316, 352, ToolMirrorAcross}, {348, 352, ToolTurn}, {380, 352, ToolShiftRight},
        {423, 148, ToolShiftUp}, {423, 180, ToolFillAll}, {423, 212, ToolBlankBeside},
        {423, 244, ToolMirrorUpDown}, {423, 276, ToolReplace}, {423, 308, ToolShiftDown},
    };
    for (const Case& c : cases) {
        std::string script = ToEditor + OpenTileEditor(0) + "click " + TilePixel(1, 2) +
                             "\nwait 300\nclick " + At(c.x, c.y) + "\nidle\nshot tool\n";
        RunResult run = RunEditor(script);
        ASSERT_EQ(run.status, 3) << run.log;
        TilePixels expected{};
        expected[24 * 2 + 1] = 15;
        ApplyTileTool(c.tool, expected, 15, 0);
        Shot shot = ReadShotIndices(run, "tool");
        EXPECT_EQ(Magnified(shot), std::vector<uint8_t>(expected, expected + 576)) << "tool " << int(c.tool);
        EXPECT_EQ(PaletteTile(shot, 0), std::vector<uint8_t>(expected, expected + 576)) << "tool " << int(c.tool);
    }
}

// A tool waits 200 ms after its first press and the dialog 500 ms after it opens: a click
// that a hand could not make outside those pauses is not seen.
TEST(TileEditorRuns, ClicksWithinThePausesAreNotSeen) {
    const std::string pixel =
        ToEditor + OpenTileEditor(0) + "click " + TilePixel(1, 2) + "\nwait 300\nmouse 348 352\nwait 100\n";
    RunResult once = RunEditor(pixel + "down left\nwait 20\nup left\nwait 500\nshot tool\n");
    RunResult twice = RunEditor(pixel + "down left\nwait 20\nup left\nwait 40\ndown left\nwait 20\nup left\n"
                                        "wait 420\nshot tool\n");
    ASSERT_EQ(once.status, 3) << once.log;
    ASSERT_EQ(twice.status, 3) << twice.log;
    TilePixels expected{};
    expected[24 * 2 + 1] = 15;
    ApplyTileTool(ToolTurn, expected, 15, 0);
    Shot turned = ReadShotIndices(once, "tool");
    EXPECT_EQ(Magnified(turned), std::vector<uint8_t>(expected, expected + 576)) << "one turn";
    EXPECT_TRUE(ReadShotIndices(twice, "tool") == turned)
        << "a double click turns once: the whole screen as after one";

    // Invert clicked 200 ms after the dialog was opened, and only pointed at.
    const std::string opening =
        ToEditor + "click " + PaletteBox(0) + " right\nwait 200\nmouse 252 352\nwait 20\n";
    RunResult clicked = RunEditor(opening + "down left\nwait 20\nup left\nwait 800\nshot open\n");
    RunResult pointed = RunEditor(opening + "wait 820\nshot open\n");
    ASSERT_EQ(clicked.status, 3) << clicked.log;
    ASSERT_EQ(pointed.status, 3) << pointed.log;
    EXPECT_EQ(Magnified(ReadShotIndices(pointed, "open")), std::vector<uint8_t>(576, 0));
    EXPECT_TRUE(ReadShotIndices(clicked, "open") == ReadShotIndices(pointed, "open"))
        << "the click that came while the dialog opened did nothing";
}

TEST(TileEditorRuns, PastesFromThePaletteAndTheClipboard) {
    // Tile 3 goes to the clipboard; tile 2 gets tile 4's picture, then its own (no
    // change), then the clipboard's.
    std::string script = ToEditor + PaintTiles() + Drag(PaletteBox(3), At(244, 20)) + OpenTileEditor(2) +
                         "click " + PaletteBox(4) + "\nidle\nshot fourth\nclick " + PaletteBox(2) +
                         "\nidle\nshot own\n" + "click " + PaletteBox(7) + "\nidle\nshot clipboard\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(Magnified(ReadShotIndices(run, "fourth")), Plain(TileColours[4]));
    EXPECT_EQ(PaletteTile(ReadShotIndices(run, "own"), 2), Plain(TileColours[4]));
    EXPECT_EQ(PaletteTile(ReadShotIndices(run, "clipboard"), 2), Plain(TileColours[3]));
}

TEST(TileEditorRuns, FillThenCancelPutsEverythingBack) {
    std::string script = ToEditor + PaintTiles() + "key v\nidle\nshot before\n" + OpenTileEditor(1) +
                         "click " + Swatch(5) + " right\nwait 300\nclick " + RightTool(8) +
                         "\nidle\nshot filled\n" + "click " + CancelButton + "\nidle\nshot after\n";
    RunResult run = RunEditor(script);
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(PaletteTile(ReadShotIndices(run, "filled"), 1), Plain(5));
    EXPECT_EQ(ReadShotIndices(run, "after"), ReadShotIndices(run, "before"));
}

TEST(TileEditorRuns, EnterKeepsAndEscapeCancels) {
    // Opened with Space over the palette box (the right button's key); filled with colour 6.
    struct Case { const char* key; uint8_t shown; } cases[] = {{"Enter", 6}, {"Escape", 0}};
    for (const Case& c : cases) {
        std::string script = ToEditor + "mouse " + PaletteBox(1) + "\nwait 100\nkey Space\nwait 800\nclick " +
                             Swatch(6) + " right\nwait 300\nclick " + RightTool(8) + "\nwait 300\nkey " +
                             c.key + "\nidle\nshot after\n";
        RunResult run = RunEditor(script);
        ASSERT_EQ(run.status, 3) << run.log;
        Shot after = ReadShotIndices(run, "after");
        EXPECT_EQ(PaletteTile(after, 1), Plain(c.shown)) << c.key;
        EXPECT_EQ(ShotPixel(after, 199, 200), 8) << c.key << ": the dialog is gone, the grid shows";
    }
}
