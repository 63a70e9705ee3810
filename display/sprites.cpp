// Sprites with save-under, the save-under stack of screen rectangles and the figure
// frame composed in the hidden rows of display memory.
#include "display/sprites.h"

#include "display/mouse.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "platform/pc/vga.h"

SpriteImage TileSprite = {};
SpriteSaveRecord SpriteSave = {};
RectSaveStackRecord RectSaveStack = {};
FigureSlot FigureSlots[5] = {
    {FigureWorkAreaBase + 0 * 14, 0, 0, 0, 0, 0, 0},
    {FigureWorkAreaBase + 1 * 14, 0, 0, 0, 0, 0, 0},
    {FigureWorkAreaBase + 2 * 14, 0, 0, 0, 0, 0, 0},
    {FigureWorkAreaBase + 3 * 14, 0, 0, 0, 0, 0, 0},
    {FigureWorkAreaBase + 4 * 14, 0, 0, 0, 0, 0, 0},
};

namespace {

ShiftedSprite Shifted;   // scratch for every sprite drawn

const uint8_t* SpriteSource(uint16_t n) {
    return n == TileSpriteNumber ? TileSprite : SpriteSheetImage(n);
}

// The 120 three-byte rows (24 mask rows, then 96 colour rows) become four-byte rows,
// shifted right by shift pixels.
void ShiftSprite(const uint8_t* image, uint8_t shift, ShiftedSprite& out) {
    for (int row = 0; row < 120; ++row) {
        const uint8_t* in = image + 3 * row;
        uint32_t v = (uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8) >> shift;
        uint8_t* to = row < 24 ? out.Mask + 4 * row : out.Colour + 4 * (row - 24);
        to[0] = uint8_t(v >> 24);
        to[1] = uint8_t(v >> 16);
        to[2] = uint8_t(v >> 8);
        to[3] = uint8_t(v);
    }
}

// Write mode 2: pixels under a mask 1 become colour 0, then each plane's 1 bits are set.
// The result per pixel is (mask ? 0 : old colour) OR the sprite's colour bits.
void MaskedBlockDraw(const uint8_t* mask, const uint8_t* planes, uint16_t offset) {
    VgaSetMapMask(0x0F);
    for (uint16_t r = 0; r < 24; ++r)
        for (uint16_t b = 0; b < 4; ++b) {
            uint16_t o = uint16_t(offset + 80 * r + b);
            VgaSetBitMask(mask[4 * r + b]);
            VgaRead(o);
            VgaWrite(o, 0);
        }
    for (uint8_t p = 0; p < 4; ++p) {
        VgaSetMapMask(uint8_t(1 << p));
        for (uint16_t r = 0; r < 24; ++r)
            for (uint16_t b = 0; b < 4; ++b) {
                uint16_t o = uint16_t(offset + 80 * r + b);
                VgaSetBitMask(planes[16 * r + 4 * p + b]);
                VgaRead(o);
                VgaWrite(o, 15);
            }
    }
    VgaSetMapMask(0x0F);
}

void SaveBox(uint16_t offset, SpriteSaveRecord& record) {
    record.LocationOffset = offset;
    record.LocationSegment = DisplaySegment;
    for (uint8_t& m : record.Mask) m = 0xFF;
    for (uint8_t p = 0; p < 4; ++p) {
        VgaSetReadMap(p);
        for (uint16_t r = 0; r < 24; ++r)
            for (uint16_t b = 0; b < 4; ++b)
                record.Planes[16 * r + 4 * p + b] = VgaRead(uint16_t(offset + 80 * r + b));
    }
}

// Latch copy of width x rows bytes, with write mode 1 already selected.
void CopyBlock(uint16_t source, uint16_t sourceStride, uint16_t target, uint16_t targetStride,
               uint16_t width, uint16_t rows) {
    for (uint16_t r = 0; r < rows; ++r)
        for (uint16_t b = 0; b < width; ++b) {
            VgaRead(uint16_t(source + sourceStride * r + b));
            VgaWrite(uint16_t(target + targetStride * r + b), 0);
        }
}

uint16_t FigureSaveArea(int i) { return uint16_t(FigureSaveAreaBase + 4 * i); }

// Whether a figure at (x, y) reaches into slot j's box.
bool MeetsSlot(uint16_t x, uint16_t y, const FigureSlot& slot) {
    int left = slot.BoxLeft, top = slot.BoxTop;
    return !(x >= left + 8 * slot.BoxWidth || x + 24 < left || y >= top + slot.BoxHeight ||
             y + 24 < top);
}

// Where the 32 x 24 box of a figure at (x, y) lands in slot j's work area; up to 24 rows
// above it and 3 bytes left of it, which the hidden rows leave room for.
uint16_t PlaceInSlot(uint16_t x, uint16_t y, const FigureSlot& slot) {
    int delta = (int(y) - int(slot.BoxTop)) * 80 + (x / 8 - slot.BoxLeft / 8);
    return uint16_t(slot.WorkArea + delta);
}

uint16_t ScreenOffset(uint16_t x, uint16_t y) { return uint16_t(y * 80 + x / 8); }

} // namespace

void DrawSprite(uint16_t x, uint16_t y, uint16_t n, SpriteSaveRecord& record, bool move, bool vsync) {
    SetWriteMode(2);
    const uint8_t* image = SpriteSource(n);
    uint16_t offset;
    uint8_t shift;
    PixelAddress(x, y, offset, shift);
    ShiftSprite(image, shift, Shifted);
    if (vsync) WaitRetrace();
    if (move) {
        MaskedBlockDraw(record.Mask, record.Planes, record.LocationOffset);
        SaveBox(offset, record);
    }
    MaskedBlockDraw(Shifted.Mask, Shifted.Colour, offset);
}

void CaptureUnder(uint16_t x, uint16_t y, SpriteSaveRecord& record) {
    SetWriteMode(2);
    SaveBox(ScreenOffset(x, y), record);
}

void RestoreUnder(SpriteSaveRecord& record) {
    SetWriteMode(2);
    MaskedBlockDraw(record.Mask, record.Planes, record.LocationOffset);
}

void SaveRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t address, bool useAddress) {
    // Two entries are all the deepest nesting needs; a third push is not stored.
    if (RectSaveStack.Depth >= 2) return;
    SetWriteMode(1);
    RectSaveEntry entry;
    entry.Width = uint8_t((x2 - (x1 & ~7u)) / 8 + 1);
    entry.Rows = uint16_t(y2 - y1 + 1);
    entry.ScreenOffset = ScreenOffset(x1, y1);
    if (RectSaveStack.Depth == 0) {
        entry.Buffer = useAddress ? address : RectSaveBase;
    } else {
        const RectSaveEntry& below = RectSaveStack.Entries[0];
        entry.Buffer = uint16_t(below.Buffer + below.Rows * below.Width);
    }
    RectSaveStack.Entries[RectSaveStack.Depth++] = entry;
    CopyBlock(entry.ScreenOffset, BytesPerRow, entry.Buffer, entry.Width, entry.Width, entry.Rows);
    SetWriteMode(2);
}

void RestoreRect() {
    if (RectSaveStack.Depth == 0) return;
    const RectSaveEntry entry = RectSaveStack.Entries[--RectSaveStack.Depth];
    PointerOn(false);
    SetWriteMode(1);
    WaitRetrace();
    CopyBlock(entry.Buffer, entry.Width, entry.ScreenOffset, BytesPerRow, entry.Width, entry.Rows);
    SetWriteMode(2);
    PointerOn(true);
}

void DrawFigures(const FigureImage (&figures)[FigureCount], bool moving, bool vsync) {
    uint16_t xs[5], ys[5], ns[5];
    for (int j = 0; j < 5; ++j) {
        const FigureImage& f = figures[(j + 1) % FigureCount];
        xs[j] = f.X;
        ys[j] = f.Y;
        ns[j] = f.Frame;
    }

    SetWriteMode(1);
    if (!moving)
        for (int j = 0; j < 5; ++j) {
            FigureSlots[j].LastX = xs[j];
            FigureSlots[j].LastY = ys[j];
        }

    // Each box covers the figure's old and new 32 x 24 boxes; copy it into the work area.
    for (int j = 0; j < 5; ++j) {
        FigureSlot& s = FigureSlots[j];
        uint16_t lowX = s.LastX < xs[j] ? s.LastX : xs[j];
        uint16_t highX = s.LastX > xs[j] ? s.LastX : xs[j];
        uint16_t lowY = s.LastY < ys[j] ? s.LastY : ys[j];
        uint16_t highY = s.LastY > ys[j] ? s.LastY : ys[j];
        s.BoxLeft = uint16_t(lowX & ~7u);
        s.BoxWidth = uint16_t(highX / 8 + 4 - s.BoxLeft / 8);
        s.BoxTop = lowY;
        s.BoxHeight = uint16_t(highY + 24 - s.BoxTop);
        CopyBlock(ScreenOffset(s.BoxLeft, s.BoxTop), BytesPerRow, s.WorkArea, BytesPerRow,
                  s.BoxWidth, s.BoxHeight);
    }

    // Take the old figure images out: every box that an old figure reaches into gets
    // that figure's clean background back.
    if (moving)
        for (int i = 0; i < 5; ++i) {
            uint16_t oldX = uint16_t(FigureSlots[i].LastX & ~7u), oldY = FigureSlots[i].LastY;
            for (int j = 0; j < 5; ++j)
                if (MeetsSlot(oldX, oldY, FigureSlots[j]))
                    CopyBlock(FigureSaveArea(i), BytesPerRow, PlaceInSlot(oldX, oldY, FigureSlots[j]),
                              BytesPerRow, 4, 24);
        }

    for (int j = 0; j < 5; ++j) {
        FigureSlots[j].LastX = xs[j];
        FigureSlots[j].LastY = ys[j];
    }

    // No figure is in the work areas yet: each holds the clean background of its figure's
    // new place.
    for (int i = 0; i < 5; ++i)
        CopyBlock(PlaceInSlot(uint16_t(xs[i] & ~7u), ys[i], FigureSlots[i]), BytesPerRow,
                  FigureSaveArea(i), BytesPerRow, 4, 24);

    // Every figure goes into every box it reaches, in slot order, so a higher slot lies
    // on top in all boxes alike.
    SetWriteMode(2);
    for (int i = 0; i < 5; ++i) {
        ShiftSprite(SpriteSource(ns[i]), uint8_t(xs[i] % 8), Shifted);
        for (int j = 0; j < 5; ++j)
            if (MeetsSlot(xs[i], ys[i], FigureSlots[j]))
                MaskedBlockDraw(Shifted.Mask, Shifted.Colour, PlaceInSlot(xs[i], ys[i], FigureSlots[j]));
    }

    // The screen changes only here, once per box.
    SetWriteMode(1);
    if (vsync) WaitRetrace();
    for (int j = 0; j < 5; ++j) {
        const FigureSlot& s = FigureSlots[j];
        CopyBlock(s.WorkArea, BytesPerRow, ScreenOffset(s.BoxLeft, s.BoxTop), BytesPerRow,
                  s.BoxWidth, s.BoxHeight);
    }
    SetWriteMode(2);
}

void EraseFigures() {
    SetWriteMode(1);
    WaitRetrace();
    for (int i = 0; i < 5; ++i)
        CopyBlock(FigureSaveArea(i), BytesPerRow,
                  ScreenOffset(uint16_t(FigureSlots[i].LastX & ~7u), FigureSlots[i].LastY),
                  BytesPerRow, 4, 24);
    SetWriteMode(2);
}
