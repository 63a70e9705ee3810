// The picture as a window shows it, kept up to date from what changed since the last
// present: only the parts of display memory written since then are converted, and only
// their rectangles are handed on. The program never includes this.
#pragma once
#include <cstdint>

constexpr int PictureWidth = 640, PictureHeight = 480;

struct PictureRect {
    int x, y, w, h;            // picture pixels
};

// The rectangles of a present; more separate areas than this are shown as one.
constexpr int MaxPictureRects = 48;
struct PictureUpdate {
    int count;                 // 0: nothing changed
    PictureRect rects[MaxPictureRects];
};

// Brings the picture up to date with display memory, the colours and the pointer, and
// tells which rectangles of it changed. In text mode the picture is black.
void PresentTakeChanges(PictureUpdate& update);
// The picture as the user sees it after the last PresentTakeChanges: 640 x 480 pixels
// 0xRRGGBB, the pointer drawn over it.
const uint32_t* PresentPicture();
// The next PresentTakeChanges converts and reports the whole picture (a new window
// surface, an exposed window).
void PresentShowAll();

// ---- the conversion itself, shared with the composed shots of observe.h ----
// The 16 colours that pixel values 0-15 show: through the palette registers to the DAC,
// 6-bit components widened exactly.
void PictureColours(uint32_t colours[16]);
// count bytes of display memory from offset, in memory order, as 8 pixels each.
void ConvertBytes(int offset, int count, const uint32_t colours[16], uint32_t* out);
// The pointer over rgb (a whole 640 x 480 picture), clipped to its edges; true when it is
// on the picture at all. Its pixels come from display memory, so drawing it again over
// itself changes nothing.
bool DrawPointerOver(uint32_t* rgb, const uint32_t colours[16]);

// The pointer's pixels past the picture's right and bottom edges, as last presented, for
// a window that draws it whole over the black bars around the picture (the bars count as
// pixel value 0 under it). The picture itself and the shots stay clipped to 640 x 480.
struct PointerPixel {
    int x, y;   // picture pixels: x >= 640 or y >= 480
    uint32_t rgb;
};
constexpr int MaxPointerPixels = 16 * 16;
// Fills out (room for MaxPointerPixels) and returns how many there are.
int PointerPastEdges(PointerPixel* out);
