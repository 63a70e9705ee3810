// The display adapter: planes, latches and write modes, the colour registers, the modes,
// the text screen and the retrace status bit on a 59.94 Hz frame clock.
#include "platform/pc/vga.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/pc/adapter_state.h"

namespace {

// The 16 colours a mode set loads into the first DAC registers (6-bit components).
const uint8_t DefaultDac[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The registers as the BIOS loads them at every mode set.
void LoadModeRegisters(VgaAdapter& v) {
    v.writeMode = 0;
    v.bitMaskWord = v.mapMaskWord = 0xFFFFFFFF;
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
// The retraces that idle waits run to a next change went past, not yet told.
uint64_t RetracesMissed = 0;

// A colour register written during a retrace is shown at that retrace.
void DacWritten() {
    uint64_t now = PlatformNowUs();
    if (now % FrameUs < RetraceUs) UsedRetrace = now / FrameUs + 1;
    VgaChanges.colours = true;
    PlatformDisplayChanged();
}

} // namespace

VgaAdapter Vga;
VgaChangeLog VgaChanges;

namespace {
// Until the picture is first taken there is something to show.
[[maybe_unused]] const bool PoweredOn = (PowerOn(Vga), VgaChanges.told = true, true);
}

void VgaTellChange() {
    PlatformProgramActed();
    VgaChanges.told = true;
    BackendDisplayChanged();
}

void PlatformDisplayChanged() {
    if (!VgaChanges.told) VgaTellChange();
}

bool VgaTakeDirty() {
    bool was = VgaChanges.told;
    VgaChanges.told = false;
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
    VgaTellChange();
}

bool VgaInRetrace() {
    PlatformProgramActed();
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
        PlatformRetraceFound();
        BackendRetraceReached();
    }
    return true;
}

void VgaNextChangeAt(uint16_t retraces) {
    if (ReportedRetrace == 0 || retraces == 0) return;
    PlatformStillUntil((ReportedRetrace - 1 + retraces) * FrameUs);
}

// Each retrace that began at or after fromUs and is over by now stands for a pass of the
// program's loop that found nothing and drew nothing new.
void VgaRetracesPassedSince(uint64_t fromUs) {
    uint64_t now = PlatformNowUs();
    if (now < fromUs + RetraceUs) return;
    RetracesMissed += (now - RetraceUs) / FrameUs - fromUs / FrameUs + 1;
}

uint16_t VgaRetracesWaitedOut() {
    uint16_t n = uint16_t(RetracesMissed > 0xFFFF ? 0xFFFF : RetracesMissed);
    RetracesMissed = 0;
    return n;
}

uint64_t VgaNextRetraceUs() { return (PlatformNowUs() / FrameUs + 1) * FrameUs; }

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
    if (row >= VgaTextRows || column >= VgaTextColumns) return;
    Vga.textCells[row][column][0] = character;
    Vga.textCells[row][column][1] = attribute;
    PlatformDisplayChanged();
}

void TextCursor(uint8_t row, uint8_t column) {
    Vga.cursorRow = row < VgaTextRows ? row : VgaTextRows - 1;
    Vga.cursorColumn = column < VgaTextColumns ? column : VgaTextColumns - 1;
    PlatformDisplayChanged();
}
