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

// Mode 12h, pixel value p shown by colour register p + 1, all sixteen black, all four
// planes written.
void InitGraphics();
// The byte of pixel (x, y) in a plane and its bit counted from the left (0 = bit 7).
void PixelAddress(uint16_t x, uint16_t y, uint16_t& offset, uint8_t& shift);
void SetWriteMode(uint8_t mode);
// Waits for the start of the next vertical retrace, or returns at once inside one.
void WaitRetrace();
// For a screen that animates: what it shows changes next at the retrace that many after
// the one it waited for last, unless input comes first; the platform may then let the
// frames between go by in the wait of the screen's next polls. RetracesWaitedOut, right
// after those polls, returns how many retraces that wait went past: each a pass the
// screen's loop did not make (it would have found no input and drawn nothing new), to be
// counted as made.
void NextChangeAtRetrace(uint16_t retraces);
uint16_t RetracesWaitedOut();
// Write mode 2: the pixels of mask in the byte at offset take colour, the others keep
// theirs (the latches are loaded by a read first).
void PlotMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour);
// The 8 pixels of pattern (bit 7 leftmost) from (x, y) in colour; 0 bits leave the screen.
void DrawPattern(uint16_t x, uint16_t y, uint8_t pattern, uint8_t colour);
// From (x, y) to (x + len, y), both ends included.
void DrawHLine(uint16_t x, uint16_t y, uint16_t len, uint8_t colour);
// count pixels from (x, y) down.
void DrawVLine(uint16_t x, uint16_t y, uint16_t count, uint8_t colour);
// (x1, y1) to (x2, y2), every edge included.
void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
// Latch copy of count bytes from source to target (write mode 1 for the copy, write
// mode 2 again afterwards).
void LatchCopy(uint16_t source, uint16_t target, uint16_t count);
