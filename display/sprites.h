// Sprites with save-under, the two-entry stack of saved screen rectangles and the
// composed drawing of the five figures, all kept in display memory's hidden rows.
#pragma once
#include <cstdint>

#include "base/figure_frames.h"

// A 24 x 24 picture: 72 mask bytes (24 rows of 3, bit 7 leftmost, 1 = covered), then
// 288 colour bytes (24 rows of planes 0 to 3, 3 bytes each: a TileBitmap).
using SpriteImage = uint8_t[360];
static_assert(sizeof(SpriteImage) == 360);

// A sprite shifted right by x mod 8 so that it is written byte by byte: every 24-pixel
// row becomes 32 pixels, 4 bytes.
struct ShiftedSprite {
    uint8_t Mask[96];        // 24 rows of 4 bytes
    uint8_t Colour[384];     // 24 rows: planes 0 to 3, 4 bytes each
};
static_assert(sizeof(ShiftedSprite) == 480);

// The background under a moving sprite: a 32 x 24 box at a whole byte, kept in the
// shifted form with a full mask, so putting it back is drawing an opaque sprite.
struct SpriteSaveRecord {
    uint16_t LocationOffset;    // display offset of the box's top left byte
    uint16_t LocationSegment;   // display memory's segment, 0xA000
    uint8_t Mask[96];           // all 0xFF
    uint8_t Planes[384];        // 24 rows: planes 0 to 3, 4 bytes each
};
static_assert(sizeof(SpriteSaveRecord) == 484);

constexpr uint16_t DisplaySegment = 0xA000;
constexpr uint16_t TileSpriteNumber = 255;   // names TileSprite, not a sheet entry

// One entry of the save-under stack: the rectangle's place on the screen and where its
// bytes lie packed in the hidden rows.
struct RectSaveEntry {
    uint16_t Rows;
    uint8_t Width;              // bytes of 8 pixels
    uint16_t ScreenOffset;
    uint16_t Buffer;
};
struct RectSaveStackRecord {
    uint8_t Depth;              // 0, 1 or 2
    RectSaveEntry Entries[2];   // entry 1 is Entries[0]
};

// The composed box of figure slot j (0 to 3 the pursuers, 4 the player).
struct FigureSlot {
    uint16_t WorkArea;          // FigureWorkAreaBase + 14 j, fixed
    uint16_t BoxLeft;           // a multiple of 8
    uint16_t BoxTop;
    uint16_t BoxWidth;          // bytes
    uint16_t BoxHeight;         // rows
    uint16_t LastX, LastY;      // where the figure was last drawn
};

extern SpriteImage TileSprite;          // sprite 255: the board fills it before drawing a tile
extern SpriteSaveRecord SpriteSave;     // the one record for all moving sprites
extern RectSaveStackRecord RectSaveStack;
extern FigureSlot FigureSlots[5];

// Draws sprite n with its top left pixel at (x, y). With move, the background saved in
// record goes back first and the background at the new place is saved into it; with
// vsync the screen is touched only at the vertical retrace.
void DrawSprite(uint16_t x, uint16_t y, uint16_t n, SpriteSaveRecord& record, bool move, bool vsync);
// Saves the 32 x 24 box at (x rounded down to a multiple of 8, y).
void CaptureUnder(uint16_t x, uint16_t y, SpriteSaveRecord& record);
void RestoreUnder(SpriteSaveRecord& record);

// Pushes the rectangle (x1, y1) to (x2, y2), widened to whole bytes, onto the stack.
// The first entry's bytes go to address when useAddress, else to RectSaveBase; the
// second entry's follow the first's.
void SaveRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t address, bool useAddress);
// Pops the newest rectangle back onto the screen (the pointer hidden meanwhile).
void RestoreRect();

// A figure's sprite frame at (X, Y).
struct FigureImage {
    uint16_t X, Y, Frame;
};
// Moves the five figures at once (figure 0 the player, 1 to 4 the pursuers): pursuer k in
// slot k - 1, the player in slot 4, drawn last and so on top. moving is false for a
// scene's first frame, when no figure is on the screen yet.
void DrawFigures(const FigureImage (&figures)[FigureCount], bool moving, bool vsync);
// Puts back the backgrounds under all five figures at their last places.
void EraseFigures();
