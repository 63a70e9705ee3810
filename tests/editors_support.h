// Helpers for the editors' scripted tests: reaching the maze editor, giving the tiles
// plain colours through the tile editor, dragging, and reading cell codes and figures
// back out of screen pictures.
#pragma once
#include <string>
#include <vector>

#include "tests/game_support.h"

// From the start into the maze editor, faded in.
inline const std::string ToEditor = std::string(ToMainMenu) + "key e\nwait 1500\n";

// The colour each tile is painted in by PaintTiles; tile 0 stays black, as a fresh
// editor has it, so a figure on the floor looks as in its palette box.
constexpr uint8_t TileColours[7] = {0, 14, 12, 10, 9, 13, 3};

inline std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The centre of palette box i, of swatch c and of tile editor button id 7 to 12.
inline std::string PaletteBox(int i) { return At(32 * i + 20, 20); }
inline std::string Swatch(int c) { return At(260 + 24 * (c % 8), 383 + 16 * (c / 8)); }
inline std::string RightTool(int id) { return At(423, 32 * id - 76); }
inline const std::string OkButton = At(427, 343), CancelButton = At(427, 359);
// The magnified view's block of pixel (x, y).
inline std::string TilePixel(int x, int y) { return At(211 + 8 * x, 139 + 8 * y); }

// Opens the tile editor on tile i with a right click on its palette box (it waits 500 ms
// before it takes input).
inline std::string OpenTileEditor(int i) { return "click " + PaletteBox(i) + " right\nwait 800\n"; }

// Tile i becomes all colour c: c as the right colour, Fill, OK.
inline std::string PaintTile(int i, int c) {
    return OpenTileEditor(i) + "click " + Swatch(c) + " right\nwait 300\nclick " + RightTool(8) +
           "\nwait 300\nclick " + OkButton + "\nwait 400\n";
}
inline std::string PaintTiles() {
    std::string script;
    for (int i = 1; i < 7; ++i) script += PaintTile(i, TileColours[i]);
    return script;
}

// A point inside cell (c, r), and where a dragged image held there lands: on the same
// cell, its corner 4 pixels right of and below the cell's.
inline std::string OnCell(int c, int r) { return At(20 + 24 * c, 52 + 24 * r); }

// Press at from, move to to, let go.
inline std::string Drag(const std::string& from, const std::string& to, const char* button = "left") {
    return "mouse " + from + "\ndown " + button + "\nwait 60\nmouse " + to + "\nwait 60\nup " + button +
           "\nwait 100\n";
}

// The code a cell shows (the colour of a pixel away from the grid lines), -1 for a colour
// no tile has.
inline int CellCode(const Shot& shot, int c, int r) {
    uint8_t colour = ShotPixel(shot, 8 + 24 * c + 3, 40 + 24 * r + 3);
    for (int code = 0; code < 7; ++code)
        if (TileColours[code] == colour) return code;
    return -1;
}

// The codes of all 468 cells, row by row.
inline std::vector<int> BoardCodes(const Shot& shot) {
    std::vector<int> codes;
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) codes.push_back(CellCode(shot, c, r));
    return codes;
}

// Codes all 0 but the listed cells.
struct CellWithCode { int c, r, code; };
inline std::vector<int> CodesWith(const std::vector<CellWithCode>& cells) {
    std::vector<int> codes(468, 0);
    for (const CellWithCode& cell : cells) codes[size_t(26 * cell.r + cell.c)] = cell.code;
    return codes;
}

// Whether cell (c, r) shows what palette box i of the figure palette shows (the figure
// over black), leaving out the last column and row, where the grid line may run.
inline bool CellShowsFigure(const Shot& shot, int c, int r, const Shot& palette, int i) {
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            if (ShotPixel(shot, 8 + 24 * c + x, 40 + 24 * r + y) != ShotPixel(palette, 32 * i + 8 + x, 8 + y))
                return false;
    return true;
}

// The cells of the board that show something other than one plain tile colour.
inline std::vector<int> FigureCells(const Shot& shot) {
    std::vector<int> cells;
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) {
            uint8_t first = ShotPixel(shot, 8 + 24 * c, 40 + 24 * r);
            bool plain = true;
            for (int y = 0; y < 23 && plain; ++y)
                for (int x = 0; x < 23 && plain; ++x) plain = ShotPixel(shot, 8 + 24 * c + x, 40 + 24 * r + y) == first;
            if (!plain) cells.push_back(26 * r + c);
        }
    return cells;
}

// Grid off and on again: the board is drawn anew from the level's cells, so that a shot
// shows what the cells hold and not only what was drawn.
inline const std::string RedrawnBoard = "key m\nwait 400\nkey m\nwait 400\n";

inline RunResult RunEditor(const std::string& script, const std::string& extra = "") {
    return RunLimited(MakeGameDirCopy(), MakeScratchDir(), script, 120, extra);
}
