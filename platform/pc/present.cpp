// The picture a window shows, converted from display memory only where it changed: the
// column groups of the rows written since the last present, everything when a shown
// colour or the mode changed, and the pointer's old and new places when it moved.
#include "platform/pc/present.h"

#include <algorithm>
#include <cstring>

#include "platform/internal.h"
#include "platform/pc/adapter_state.h"
#include "platform/pc/observe.h"

namespace {

// Spreads a plane byte into eight pixels, one byte each, leftmost pixel first in memory.
struct SpreadTable {
    uint64_t bits[256];
    SpreadTable() {
        for (int b = 0; b < 256; ++b) {
            uint8_t pixels[8];
            for (int i = 0; i < 8; ++i) pixels[i] = (b >> (7 - i)) & 1;
            std::memcpy(&bits[b], pixels, 8);
        }
    }
};
const SpreadTable Spread;

uint32_t Widen(const uint8_t* rgb6) {
    auto w = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    return (w(rgb6[0]) << 16) | (w(rgb6[1]) << 8) | w(rgb6[2]);
}

uint16_t MaskWord(int row, bool pointerMask) {
    const uint8_t* m = MouseDriver.shape + (pointerMask ? 32 : 0) + 2 * row;
    return uint16_t(m[0] | (m[1] << 8));
}

constexpr int Groups = VgaRowBytes / VgaChangeGroupBytes;      // 16 column groups a row
constexpr int GroupPixels = VgaChangeGroupBytes * 8;              // 40 pixels each
constexpr uint16_t AllGroups = 0xFFFF;
static_assert(Groups == 16);

// Where the pointer was drawn, and as what.
struct PointerView {
    bool on = false;
    int left = 0, top = 0;
    uint8_t shape[64] = {};
};

PointerView CurrentPointer() {
    PointerView v;
    v.on = PointerOnPicture();
    if (!v.on) return v;
    v.left = MouseDriver.x - MouseDriver.hotX;
    v.top = MouseDriver.y - MouseDriver.hotY;
    std::memcpy(v.shape, MouseDriver.shape, sizeof v.shape);
    return v;
}

bool SamePointer(const PointerView& a, const PointerView& b) {
    if (a.on != b.on) return false;
    return !a.on || (a.left == b.left && a.top == b.top && std::memcmp(a.shape, b.shape, 64) == 0);
}

uint32_t Shown[PictureWidth * PictureHeight];
uint32_t Colours[16];
PointerView LastPointer;
bool ShowAll = true;
bool WasText = false;

// The column groups and rows a pointer at v covers, marked in columns.
void MarkPointer(const PointerView& v, uint16_t* columns) {
    if (!v.on) return;
    int x0 = std::max(v.left, 0), x1 = std::min(v.left + 15, PictureWidth - 1);
    int y0 = std::max(v.top, 0), y1 = std::min(v.top + 15, PictureHeight - 1);
    if (x0 > x1 || y0 > y1) return;
    uint16_t mask = 0;
    for (int g = x0 / GroupPixels; g <= x1 / GroupPixels; ++g) mask = uint16_t(mask | (1u << g));
    for (int y = y0; y <= y1; ++y) columns[y] = uint16_t(columns[y] | mask);
}

// The runs of rows of each column group, joined with a neighbour to the left that spans
// the same rows; when they are too many, their bounding box.
void CollectRects(const uint16_t* columns, PictureUpdate& update) {
    update.count = 0;
    bool overflow = false;
    uint16_t used = 0;
    for (int y = 0; y < PictureHeight; ++y) used = uint16_t(used | columns[y]);
    for (int g = 0; g < Groups && !overflow; ++g) {
        const uint16_t bit = uint16_t(1u << g);
        if (!(used & bit)) continue;
        for (int y = 0; y < PictureHeight;) {
            if (!(columns[y] & bit)) { ++y; continue; }
            int y0 = y;
            while (y < PictureHeight && (columns[y] & bit)) ++y;
            PictureRect r{g * GroupPixels, y0, GroupPixels, y - y0};
            bool joined = false;
            for (int i = 0; i < update.count && !joined; ++i) {
                PictureRect& o = update.rects[i];
                if (o.y == r.y && o.h == r.h && o.x + o.w == r.x) { o.w += r.w; joined = true; }
            }
            if (joined) continue;
            if (update.count == MaxPictureRects) { overflow = true; break; }
            update.rects[update.count++] = r;
        }
    }
    if (!overflow) return;
    int x0 = PictureWidth, y0 = PictureHeight, x1 = 0, y1 = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        if (!columns[y]) continue;
        y0 = std::min(y0, y);
        y1 = y + 1;
        for (int g = 0; g < Groups; ++g)
            if (columns[y] & (1u << g)) {
                x0 = std::min(x0, g * GroupPixels);
                x1 = std::max(x1, (g + 1) * GroupPixels);
            }
    }
    update.count = 1;
    update.rects[0] = PictureRect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void PictureColours(uint32_t colours[16]) {
    for (int p = 0; p < 16; ++p) colours[p] = Widen(Vga.dac + 3 * Vga.paletteRegisters[p]);
}

void ConvertBytes(int offset, int count, const uint32_t colours[16], uint32_t* out) {
    for (int o = offset; o < offset + count; ++o, out += 8) {
        uint32_t planes = Vga.planes[o];
        uint64_t w = Spread.bits[planes & 0xFF] | (Spread.bits[(planes >> 8) & 0xFF] << 1) |
                     (Spread.bits[(planes >> 16) & 0xFF] << 2) | (Spread.bits[planes >> 24] << 3);
        uint8_t pixels[8];
        std::memcpy(pixels, &w, 8);
        for (int i = 0; i < 8; ++i) out[i] = colours[pixels[i]];
    }
}

bool DrawPointerOver(uint32_t* rgb, const uint32_t colours[16]) {
    if (!PointerOnPicture()) return false;
    int left = MouseDriver.x - MouseDriver.hotX;
    int top = MouseDriver.y - MouseDriver.hotY;
    for (int r = 0; r < 16; ++r) {
        int y = top + r;
        if (y < 0 || y >= PictureHeight) continue;
        uint16_t screen = MaskWord(r, false), ink = MaskWord(r, true);
        for (int c = 0; c < 16; ++c) {
            int x = left + c;
            if (x < 0 || x >= PictureWidth) continue;
            uint8_t keep = (screen >> (15 - c)) & 1 ? 0x0F : 0x00;
            uint8_t flip = (ink >> (15 - c)) & 1 ? 0x0F : 0x00;
            rgb[y * PictureWidth + x] = colours[(VgaPixel(x, y) & keep) ^ flip];
        }
    }
    return true;
}

int PointerPastEdges(PointerPixel* out) {
    const PointerView& v = LastPointer;
    if (!v.on) return 0;
    int n = 0;
    for (int r = 0; r < 16; ++r) {
        int y = v.top + r;
        if (y < 0) continue;
        uint16_t screen = uint16_t(v.shape[2 * r] | (v.shape[2 * r + 1] << 8));
        uint16_t ink = uint16_t(v.shape[32 + 2 * r] | (v.shape[33 + 2 * r] << 8));
        for (int c = 0; c < 16; ++c) {
            int x = v.left + c;
            if (x < 0 || (x < PictureWidth && y < PictureHeight)) continue;
            bool keep = (screen >> (15 - c)) & 1, flip = (ink >> (15 - c)) & 1;
            if (keep && !flip) continue;   // the bar shows through
            out[n++] = PointerPixel{x, y, Colours[flip ? 0x0F : 0x00]};
        }
    }
    return n;
}

const uint32_t* PresentPicture() { return Shown; }

void PresentShowAll() { ShowAll = true; }

void PresentTakeChanges(PictureUpdate& update) {
    update.count = 0;
    VgaTakeDirty();            // the next change is told to the backend again
    uint16_t columns[VgaPictureRows];
    std::memcpy(columns, VgaChanges.columns, sizeof columns);
    std::memset(VgaChanges.columns, 0, sizeof VgaChanges.columns);
    bool all = ShowAll || VgaChanges.mode;
    bool colours = VgaChanges.colours;
    VgaChanges.mode = VgaChanges.colours = false;
    ShowAll = false;

    if (Vga.mode != 0x12) {
        // The window shows nothing of the text screen: black, once.
        if (!all && WasText) return;
        WasText = true;
        std::memset(Shown, 0, sizeof Shown);
        LastPointer = PointerView{};
        update.count = 1;
        update.rects[0] = PictureRect{0, 0, PictureWidth, PictureHeight};
        return;
    }
    if (WasText) all = true;
    WasText = false;
    if (colours || all) {
        uint32_t now[16];
        PictureColours(now);
        // A colour register that no pixel shows (the border, a fade writing what is
        // there already) changes nothing.
        if (std::memcmp(now, Colours, sizeof now) != 0) all = true;
        std::memcpy(Colours, now, sizeof now);
    }
    if (all) std::fill(columns, columns + VgaPictureRows, AllGroups);

    PointerView pointer = CurrentPointer();
    if (!SamePointer(pointer, LastPointer)) {
        MarkPointer(LastPointer, columns);
        MarkPointer(pointer, columns);
    }
    LastPointer = pointer;

    bool pointerTouched = false, any = false;
    for (int y = 0; y < VgaPictureRows; ++y) {
        uint16_t mask = columns[y];
        if (!mask) continue;
        any = true;
        if (pointer.on && y >= pointer.top && y < pointer.top + 16) pointerTouched = true;
        uint32_t* shown = Shown + y * PictureWidth;
        bool underPointer = pointer.on && y >= pointer.top && y < pointer.top + 16;
        for (int g = 0; g < Groups; ++g) {
            if (!(mask & (1u << g))) continue;
            // A group drawn over with what it showed (a knob redrawn in its colour) is not
            // shown again; one under the pointer is, since the pointer is drawn over it.
            uint32_t* out = shown + g * GroupPixels;
            uint32_t converted[GroupPixels];
            ConvertBytes(y * VgaRowBytes + g * VgaChangeGroupBytes, VgaChangeGroupBytes, Colours, converted);
            if (!all && !underPointer && std::memcmp(converted, out, sizeof converted) == 0) {
                columns[y] &= uint16_t(~(1u << g));
                continue;
            }
            std::memcpy(out, converted, sizeof converted);
        }
    }
    // Converted groups under the pointer have lost it; its other pixels are as they were.
    if (pointerTouched) DrawPointerOver(Shown, Colours);
    if (any) CollectRects(columns, update);
}
