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

// The registers as the BIOS loads them at every mode set.
void LoadModeRegisters(VgaAdapter& v) {
    v.writeMode = 0;
    v.bitMask = 0xFF;
    v.mapMask = 0x0F;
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

// 25.175 MHz / (800 x 525): a frame of 16683 us, its retrace the first 64 us (two lines).
constexpr uint64_t FrameUs = 16683;
constexpr uint64_t RetraceUs = 64;
// The retrace that a colour-register write has used up, and the last one reported to
// the backend; frame numbers + 1, 0 for none.
uint64_t UsedRetrace = 0;
uint64_t ReportedRetrace = 0;

// A colour register written during a retrace is shown at that retrace.
void DacWritten() {
    uint64_t now = PlatformNowUs();
    if (now % FrameUs < RetraceUs) UsedRetrace = now / FrameUs + 1;
    PlatformDisplayChanged();
}

} // namespace

VgaAdapter Vga;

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
    // Always told: a backend opens or hides its window on a mode change.
    Dirty = true;
    BackendDisplayChanged();
}

void VgaSetWriteMode(uint8_t mode) { Vga.writeMode = mode & 3; }
void VgaSetBitMask(uint8_t mask) { Vga.bitMask = mask; }
void VgaSetMapMask(uint8_t mask) { Vga.mapMask = mask & 0x0F; }
void VgaSetReadMap(uint8_t plane) { Vga.readMap = plane & 3; }

uint8_t VgaRead(uint16_t offset) {
    for (int p = 0; p < 4; ++p) Vga.latches[p] = Vga.planes[p][offset];
    return Vga.planes[Vga.readMap][offset];
}

void VgaWrite(uint16_t offset, uint8_t value) {
    uint8_t mask = Vga.bitMask;
    for (int p = 0; p < 4; ++p) {
        if (!(Vga.mapMask & (1 << p))) continue;
        uint8_t latch = Vga.latches[p];
        uint8_t stored;
        switch (Vga.writeMode) {
        case 1: stored = latch; break;
        case 2: {
            uint8_t fill = (value >> p) & 1 ? 0xFF : 0x00;
            stored = uint8_t((fill & mask) | (latch & ~mask));
            break;
        }
        default:  // modes 0 and 3 as mode 0: the byte itself under the bit mask
            stored = uint8_t((value & mask) | (latch & ~mask));
            break;
        }
        Vga.planes[p][offset] = stored;
    }
    // The rows below the screen are never shown.
    if (offset < 38400) PlatformDisplayChanged();
}

bool VgaInRetrace() {
    BackendPump();
    uint64_t now = PlatformNowUs();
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
