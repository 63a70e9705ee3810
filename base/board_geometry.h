// Where the board lies on the screen, its cell codes and the four directions: shared by
// the game, the level-set reader, the editors and the saved games.
#pragma once
#include <cstdint>

// Cell (c, r) has its corner at (BoardLeft + CellSize c, BoardTop + CellSize r).
constexpr uint16_t BoardLeft = 8, BoardTop = 40, CellSize = 24;
constexpr uint16_t BoardColumns = 26, BoardRows = 18;

// Each code is drawn with the level tile of the same number.
constexpr uint8_t CellFloor = 0, CellDot = 1, CellBigDot = 2, CellTenPoints = 3;
constexpr uint8_t CellWall = 4, CellOtherWall = 5, CellPlayerPassage = 6;

constexpr int16_t DirLeft = 1, DirRight = 2, DirUp = 3, DirDown = 4;

// Where a figure starts, as a level and a saved game hold it (little-endian words).
#pragma pack(push, 1)
struct alignas(2) StartPosition {
    int16_t X, Y;        // the start cell's top-left screen pixel
    int16_t Direction;   // DirLeft to DirDown
};
#pragma pack(pop)
static_assert(sizeof(StartPosition) == 6);

// A level keeps the bytes it was loaded with; the game plays a start direction outside 1
// to 4 as left.
constexpr int16_t PlayDirection(int16_t dir) { return dir >= DirLeft && dir <= DirDown ? dir : DirLeft; }

// The status bar's number fields on the play screen (text row y = StatusTextY).
constexpr uint16_t StatusTextY = 12;
constexpr uint16_t StatusLevelX = 78, StatusDotsX = 181, StatusBestX = 315, StatusScoreX = 433;

// True for the top-left pixel of a board cell.
constexpr bool IsCellCorner(int16_t x, int16_t y) {
    return x > 7 && x < 609 && y > 39 && y < 449 && (x - 8) % 24 == 0 && (y - 40) % 24 == 0;
}
