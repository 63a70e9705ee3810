// The usage-log viewer for supervisors: 19 records a page, starts in green, everything
// else in light red, paged with the arrows, PgUp/PgDn, Home and End.
#include "network/usage_log.h"

#include <cstring>

#include "base/data_files.h"
#include "base/strings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/planar.h"
#include "network/identity.h"
#include "platform/pc/dos.h"
#include "widgets/panels.h"

namespace {

constexpr int32_t PageRows = 19, PageStep = 18;
constexpr int32_t LastPage = 2147483628;     // the largest 32-bit value less 19
constexpr uint8_t ListColour = 7;
constexpr size_t ShownUserLength = 30;
constexpr uint16_t KeyCtrlPgUp = 0x8400, KeyCtrlPgDn = 0x7600;

void DrawLayout() {
    DrawPanel(0, 0, 639, 479, 15, 8, 5, 1);
    DrawFrame(5, 5, 634, 474, 0, 0, 1);
    DrawPanel(24, 24, 615, 63, 8, 15, 1, 1);
    DrawFrame(19, 19, 620, 68, 0, 0, 1);
    DrawMessage(0, 30, MsgLogTitle, 0xA2, 2, true);
    DrawPanel(32, 96, 607, 447, 8, 15, ListColour, 1);
    DrawFrame(27, 91, 612, 452, 0, 0, 1);
    DrawFrame(40, 104, 599, 439, 9, 9, 2);
    DrawHLine(40, 129, 599 - 40, 9);
    for (uint16_t x : {132, 204, 452}) DrawVLine(x, 104, 335, 9);
    DrawMessage(68, 110, MsgLogDate, 0x06, 0, false);
    DrawMessage(156, 110, MsgLogTime, 0x06, 0, false);
    DrawMessage(228, 110, MsgLogUser, 0x06, 0, false);
    DrawMessage(508, 110, MsgLogEvent, 0x06, 0, false);
}

// Row i (1-19); without a record the row is left blank.
void DrawRow(int32_t i, const UsageLogRecord* record) {
    const uint16_t y = uint16_t(116 + 16 * i), bottom = uint16_t(y + 16);
    FillRect(48, y, 128, bottom, ListColour);
    FillRect(136, y, 200, bottom, ListColour);
    FillRect(208, y, 448, bottom, ListColour);
    FillRect(456, y, 592, bottom, ListColour);
    if (!record) return;
    const uint8_t colours = record->Event == 1 ? 0x02 : 0x0C;
    DrawString(48, y, FieldText(record->Date, 10), colours, 0, false);
    DrawString(136, y, FieldText(record->Time, 8), colours, 0, false);
    DrawString(208, y, FieldText(record->User, UserNameLength).substr(0, ShownUserLength), colours, 0, false);
    if (record->Event == 1) DrawMessage(456, y, MsgLogEventStart, colours, 0, false);
    if (record->Event == 2) DrawMessage(456, y, MsgLogEventEnd, colours, 0, false);
}

// Draws the page from record first on, clamped to the log as it is now.
void DrawPage(int32_t& first) {
    int handle = OpenRetrying(GetMessage(MsgUsageLogFile), 0);
    if (handle < 0) return;
    const int64_t size = DosFileSize(handle);
    // Records past what a 32-bit count reaches are not shown (the log stops growing there).
    int64_t count = size > 0 ? size / UsageLogRecordSize : 0;
    if (count > UsageLogMaxRecords) count = UsageLogMaxRecords;
    if (int64_t(first) + PageRows > count) first = int32_t(count - PageRows);
    if (first < 0) first = 0;
    bool readable = DosSeek(handle, uint64_t(first) * UsageLogRecordSize);
    WaitRetrace();
    SetPointerVisible(false);
    for (int32_t i = 1; i <= PageRows; ++i) {
        UsageLogRecord record;
        // A record cut short at the end of the log shows as a blank row.
        bool whole = readable && DosRead(handle, &record, UsageLogRecordSize) == UsageLogRecordSize;
        if (whole) Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&record), UsageLogRecordSize);
        DrawRow(i, whole ? &record : nullptr);
        readable = whole;
    }
    SetPointerVisible(true);
    DosClose(handle);
}

// Moves first by step as a 32-bit number that wraps, never past what the next page
// clamps.
int32_t Moved(int32_t first, int32_t step) { return int32_t(uint32_t(first) + uint32_t(step)); }

} // namespace

void ShowUsageLog() {
    DrawLayout();
    int32_t first = 0;
    SetPaletteEntry(5, 0, 36, 36, 0);
    ScreenTransition(ShowScreen);
    // The list darkens from light to dark grey.
    for (uint8_t v = 48; v >= 16; --v) {
        SetDacColour(ListColour + 1, v, v, v);
        Delay(30);
    }
    for (bool refresh = true;;) {
        if (refresh) {
            DrawPage(first);
            // Keys pressed while the page was drawn are dropped.
            FlushKeyboard();
        }
        const uint16_t key = ReadKey(false);
        refresh = true;
        switch (key) {
        case KeyHome: case KeyCtrlPgUp: first = 0; break;
        case KeyUp: first = Moved(first, -1); break;
        case KeyPgUp: case KeyLeft: first = Moved(first, -PageStep); break;
        case KeyEnd: case KeyCtrlPgDn: first = LastPage; break;
        case KeyDown: first = Moved(first, 1); break;
        case KeyPgDn: case KeyRight: first = Moved(first, PageStep); break;
        default: refresh = false; break;
        }
        if (key == KeyEscape) break;
    }
    SetPointerVisible(true);
    ScreenTransition(HideScreen);
    SetPaletteEntry(5, 0, 0, 0, 1);
}
