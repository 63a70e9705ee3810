// The board: cells and their codes, the play screen, the status bar, the banners.
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t CellFloor = 0, CellDot = 1, CellBigDot = 2, CellTenPoints = 3;
constexpr uint8_t CellWall = 4, CellOtherWall = 5, CellPlayerPassage = 6;
constexpr uint16_t BoardLeft = 8, BoardTop = 40, CellSize = 24;
constexpr uint16_t BoardColumns = 26, BoardRows = 18;

uint8_t CellAt(uint16_t x, uint16_t y);
void SetCell(uint16_t x, uint16_t y, uint8_t code);
void DrawCell(uint16_t x, uint16_t y, uint16_t code, bool moving, bool synchronised);
void DrawBoard();
void DrawBoardFrame();
void DrawPlayScreen();
void DrawNumber(uint16_t x, uint16_t y, int32_t value, uint8_t width);
void DrawLives(uint8_t n);
void Banner(uint16_t width, uint16_t message, bool save);
