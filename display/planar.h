// The 640 x 480 x 16 planar screen: masked bytes, patterns, lines, rectangles, latch
// copies and the retrace wait. Display memory is four planes of 65536 bytes; the rows
// below the visible 480 hold the saved backgrounds.
#pragma once
#include <cstdint>

constexpr uint16_t BytesPerRow = 80;
constexpr uint16_t VisibleBytes = 38400;
constexpr uint16_t FigureSaveAreaBase = 38400;   // + 4 i, figure i's background
constexpr uint16_t RectSaveBase = 38600;
constexpr uint16_t FigureWorkAreaBase = 42324;   // + 14 j
constexpr uint16_t RectSaveHighBase = 58814;

void InitGraphics();
void PixelAddress(uint16_t x, uint16_t y, uint16_t& offset, uint8_t& shift);
void SetWriteMode(uint8_t mode);
void WaitRetrace();
void PlotMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour);
void DrawPattern(uint16_t x, uint16_t y, uint8_t pattern, uint8_t colour);
void DrawHLine(uint16_t x, uint16_t y, uint16_t len, uint8_t colour);
void DrawVLine(uint16_t x, uint16_t y, uint16_t count, uint8_t colour);
void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
// Latch copy of count bytes from source to target (write mode 1 for the copy, write
// mode 2 again afterwards).
void LatchCopy(uint16_t source, uint16_t target, uint16_t count);
