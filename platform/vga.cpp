// The display adapter: planes, latches and write modes, the colour registers, the modes,
// the text screen and the retrace status bit on a 59.94 Hz frame clock.
#include "platform/vga.h"

#include <cstring>

#include "platform/adapter_state.h"
#include "platform/backend.h"
#include "platform/internal.h"

namespace {

// The 16 colours a mode set loads into the first DAC registers (6-bit components).
const uint8_t DefaultDac[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The bit mask and the map mask as whole words, one byte a plane.
uint32_t BitMaskWord = 0xFFFFFFFF;
uint32_t MapMaskWord = 0xFFFFFFFF;

// Bit p of a nibble as plane p's byte: 0x00 or 0xFF.
uint32_t NibbleWord(uint8_t v) {
    static const uint32_t words[16] = {
        0x00000000, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,
        0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
    return words[v & 0x0F];
}

// The registers as the BIOS loads them at every mode set.
void LoadModeRegisters(VgaAdapter& v) {
    v.writeMode = 0;
    v.bitMask = 0xFF;
    v.mapMask = 0x0F;
    BitMaskWord = MapMaskWord = 0xFFFFFFFF;
    v.readMap = 0;
    for (int p = 0; p < 16; ++p) v.paletteRegisters[p] = uint8_t(p);
    std::memset(v.dac, 0, sizeof v.dac);
    std::memcpy(v.dac, DefaultDac, sizeof DefaultDac);
}

void ClearTextScreen(VgaAdapter& v) {
    for (auto& row : v.textCells)
        for (auto& cell : row) { cell[0] = ' '; cell[1] = 0x07; }
}

void PowerOn(VgaAdapter& v) {
    v.mode = 0x03;
    LoadModeRegisters(v);
    ClearTextScreen(v);
}

bool Dirty = true;

// Everything on the screen is to be shown again.
void ChangedAll(VgaChangeLog& log) {
    for (uint16_t& c : log.columns) c = 0xFFFF;
    log.mode = true;
}

// 25.175 MHz / (800 x 525): a frame of 16683 us, its retrace the first 64 us (two lines).
constexpr uint64_t FrameUs = 16683;
constexpr uint64_t RetraceUs = 64;
// The retrace that a colour-register write has used up, and the last one reported to
// the backend; frame numbers + 1, 0 for none.
uint64_t UsedRetrace = 0;
uint64_t ReportedRetrace = 0;

// A colour register written during a retrace is shown at that retrace.
void DacWritten() {
    uint64_t now = BackendNowUs();
    if (now % FrameUs < RetraceUs) UsedRetrace = now / FrameUs + 1;
    VgaChanges.colours = true;
    PlatformDisplayChanged();
}

} // namespace

VgaAdapter Vga;
VgaChangeLog VgaChanges;

namespace {
[[maybe_unused]] const bool PoweredOn = (PowerOn(Vga), true);
}

void PlatformDisplayChanged() {
    if (Dirty) return;
    Dirty = true;
    BackendDisplayChanged();
}

bool VgaTakeDirty() {
    bool was = Dirty;
    Dirty = false;
    return was;
}

void VgaSetMode(uint8_t mode) {
    if (mode == 0x12) {
        std::memset(Vga.planes, 0, sizeof Vga.planes);
    } else if (mode == 0x03) {
        ClearTextScreen(Vga);
        Vga.cursorRow = Vga.cursorColumn = 0;
    } else {
        return;
    }
    Vga.mode = mode;
    LoadModeRegisters(Vga);
    ChangedAll(VgaChanges);
    // Always told: a backend opens or hides its window on a mode change.
    Dirty = true;
    BackendDisplayChanged();
}

void VgaSetWriteMode(uint8_t mode) { Vga.writeMode = mode & 3; }
void VgaSetBitMask(uint8_t mask) {
    Vga.bitMask = mask;
    BitMaskWord = mask * 0x01010101u;
}

void VgaSetMapMask(uint8_t mask) {
    Vga.mapMask = mask & 0x0F;
    MapMaskWord = NibbleWord(mask);
}
void VgaSetReadMap(uint8_t plane) { Vga.readMap = plane & 3; }

uint8_t VgaRead(uint16_t offset) {
    Vga.latches = Vga.planes[offset];
    return uint8_t(Vga.latches >> (8 * Vga.readMap));
}

void VgaWrite(uint16_t offset, uint8_t value) {
    uint32_t data;
    switch (Vga.writeMode) {
    case 1: data = Vga.latches; break;
    case 2: data = (NibbleWord(value) & BitMaskWord) | (Vga.latches & ~BitMaskWord); break;
    default:  // modes 0 and 3 as mode 0: the byte itself under the bit mask
        data = ((value * 0x01010101u) & BitMaskWord) | (Vga.latches & ~BitMaskWord);
        break;
    }
    uint32_t& cell = Vga.planes[offset];
    uint32_t stored = (data & MapMaskWord) | (cell & ~MapMaskWord);
    // The rows below the screen are never shown, and a byte written as it was changes
    // nothing on it.
    if (stored == cell) return;
    cell = stored;
    if (offset < ShownBytes) {
        unsigned row = offset / PlaneRowBytes;
        VgaChanges.columns[row] |= uint16_t(1u << ((offset - row * PlaneRowBytes) / ChangeGroupBytes));
        PlatformDisplayChanged();
    }
}

bool VgaInRetrace() {
    BackendPump();
    uint64_t now = BackendNowUs();
    uint64_t frame = now / FrameUs;
    if (now % FrameUs >= RetraceUs || UsedRetrace == frame + 1) {
        // Polling for the retrace: sleep to the start of the next one.
        ++frame;
        PlatformSleepUntilUs(frame * FrameUs);
    }
    if (ReportedRetrace != frame + 1) {
        ReportedRetrace = frame + 1;
        BackendRetraceReached();
    }
    return true;
}

void VgaSetPaletteRegister(uint8_t index, uint8_t value) {
    if (index >= 16) return;
    Vga.paletteRegisters[index] = value & 0x3F;
    VgaChanges.colours = true;
    PlatformDisplayChanged();
}

// The DAC's register index is 8 bits and wraps after 255, as the hardware's does.
void DacSetBlock(uint8_t first, uint16_t count, const uint8_t* rgb) {
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t r = uint8_t(first + i);
        for (int c = 0; c < 3; ++c) Vga.dac[r * 3 + c] = rgb[i * 3 + c] & 0x3F;
    }
    DacWritten();
}

void DacGetBlock(uint8_t first, uint16_t count, uint8_t* rgb) {
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t r = uint8_t(first + i);
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = Vga.dac[r * 3 + c];
    }
}

void DacSetRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    Vga.dac[index * 3 + 0] = red & 0x3F;
    Vga.dac[index * 3 + 1] = green & 0x3F;
    Vga.dac[index * 3 + 2] = blue & 0x3F;
    DacWritten();
}

void TextScreenPut(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute) {
    if (row >= TextRows || column >= TextColumns) return;
    Vga.textCells[row][column][0] = character;
    Vga.textCells[row][column][1] = attribute;
    PlatformDisplayChanged();
}

void TextCursor(uint8_t row, uint8_t column) {
    Vga.cursorRow = row < TextRows ? row : TextRows - 1;
    Vga.cursorColumn = column < TextColumns ? column : TextColumns - 1;
    PlatformDisplayChanged();
}
