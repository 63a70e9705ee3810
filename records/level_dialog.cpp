// The level file dialog: its layout, the hot keys that stand for clicks, the arrows with
// their repeat, the two fields, the preview reloaded once no button is held, and the
// level-set name field it shares with the settings screen.
#include "records/level_dialog.h"

#include <string>

#include "base/data_files.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "display/tile_previews.h"
#include "network/identity.h"
#include "platform/pc/dos.h"
#include "records/level_save.h"
#include "records/level_set.h"
#include "records/line_editor.h"
#include "widgets/dialog_window.h"
#include "widgets/hit_rects.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"

namespace {

constexpr uint16_t DownX = 320, UpX = 344, ArrowY = 180;
constexpr uint16_t OkX = 408, OkY = 152, CancelY = 184;
constexpr uint16_t NameX = 276, NameY = 152, NumberX = 276, NumberY = 184;
constexpr ScreenRect OkButton = GlyphButtonRect(OkX, OkY, true),
                     CancelButton = GlyphButtonRect(OkX, CancelY, true);
constexpr ScreenRect DownButton = GlyphButtonRect(DownX, ArrowY, false),
                     UpButton = GlyphButtonRect(UpX, ArrowY, false);
constexpr ScreenRect Preview{214, 222, 425, 369};   // the miniature's frame
// The fields take clicks a pixel off their panels (271, 151)-(376, 168) and (271, 183)-(304, 200).
constexpr ScreenRect NameField{272, 152, 376, 168}, NumberField{272, 182, 303, 200};

void DrawLevelNumber(uint8_t colours) {
    DrawString(NumberX, NumberY, RightAligned(GameState.CurrentLevel, 3), colours, 0, false);
}

void DrawLayout(LevelDialogKind kind) {
    SetPointerVisible(false);
    SaveRect(192, 120, 449, 391, 0, false);
    DrawTitledWindow(192, 120, 449, 391, TallTitleBand, 9, GetMessage(uint16_t(MsgFileLabel + kind)), 0x9F);
    DrawMessage(208, 152, MsgFileLabel, 0x78, 0, false);
    DrawString(208, 152, "S", 0x74, 0, false);
    DrawPanel(271, 151, 376, 168, 8, 15, 7, 1);
    DrawString(NameX, NameY, LevelSetName, 0x71, 0, false);
    DrawMessage(208, 184, MsgLevelLabel, 0x78, 0, false);
    DrawString(208, 184, "U", 0x74, 0, false);
    DrawPanel(271, 183, 304, 200, 8, 15, 7, 1);
    DrawGlyphButton(DownX, ArrowY, GlyphArrowDown, 7, 0xF0, true, false);
    DrawGlyphButton(UpX, ArrowY, GlyphArrowUp, 7, 0xF0, true, false);
    DrawGlyphButton(OkX, OkY, GlyphTick, 11, 0xF0, true, true);
    DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xF0, true, true);
    DrawFrame(Preview.Left, Preview.Top, Preview.Right, Preview.Bottom, 8, 15, 2);
    DrawFrame(211, 219, 428, 372, 8, 8, 1);
    SetPointerVisible(true);
}

// The preview area when there is nothing to show: a grey panel with a message.
void DrawPreviewNotice(uint16_t message, uint16_t x, bool hotN) {
    SetPointerVisible(false);
    DrawPanel(Preview.Left, Preview.Top, Preview.Right, Preview.Bottom, 8, 15, 7, 2);
    DrawMessage(x, 286, message, 0x78, 0, false);
    if (hotN) DrawString(x, 286, "N", 0x74, 0, false);
    SetPointerVisible(true);
}

// Reads the level under the number straight into the current level (the dialog puts its
// copy back) and shows it, or message 23 when the slot holds no level.
void ShowPreview() {
    bool whole = false;
    int handle = OpenRetrying(LevelSetName, 0);
    if (handle >= 0) {
        if (DosSeek(handle, uint32_t(GameState.CurrentLevel) * LevelRecordSize))
            whole = DosRead(handle, &CurrentLevelRecord, sizeof CurrentLevelRecord) == int32_t(sizeof CurrentLevelRecord);
        DosClose(handle);
    }
    bool good = whole && CurrentLevelRecord.Marker == LevelMarker;
    good = ReadLevelSetHeader() && good;
    // The diskette motor-off counter of the PC has no counterpart here.
    WaitRetrace();
    Delay(5);
    if (good) {
        DrawFrame(Preview.Left, Preview.Top, Preview.Right, Preview.Bottom, 8, 15, 2);
        DrawMazePreview(216, 224, CurrentLevelRecord.Tiles, CurrentLevelRecord.Grid);
    } else {
        DrawPreviewNotice(MsgNoLevelHere, 232, false);
    }
}

uint8_t HighestLevel(LevelDialogKind kind) { return kind == SaveLevel ? 255 : GameState.LevelCount; }

// A hot key stands for a left click at a point inside its control.
bool KeyClick(uint16_t key, uint16_t& x, uint16_t& y) {
    switch (key) {
    case KeyEnter: x = OkX; y = OkY; return true;
    case KeyEscape: x = OkX; y = CancelY; return true;
    case KeyDown: x = DownX; y = ArrowY; return true;
    case KeyUp: x = UpX; y = ArrowY; return true;
    case 'S':
    case 's':
        x = NameField.Left;
        y = NameField.Top;
        return true;
    case 'U':
    case 'u':
        x = NumberField.Left;
        y = NumberField.Top;
        return true;
    case 'N':
    case 'n':
        x = Preview.Left;
        y = Preview.Top;
        return true;
    default: return false;
    }
}

} // namespace

void EditLevelSetName(uint16_t x, uint16_t y) {
    // On a network drive only a supervisor may switch level sets.
    if (OnNetworkDrive && !IsSupervisorOf(LevelSetName)) {
        MessageBox(DlgSupervisorOnly, Notice);
        return;
    }
    uint8_t reason = 0;
    LevelSetName = EditLine(x, y, LevelSetName, LevelSetNameLength, 0, 0, false, false, reason);
    if (LevelSetName.size() > LevelSetNameLength) LevelSetName.resize(LevelSetNameLength);
    // The name stays in force whatever the checks find. A name that is not a plain file
    // name in the program's directory is refused by the open, as a file that cannot be
    // opened.
    GameState.LevelCount = 0;
    int handle = OpenRetrying(LevelSetName, 0);
    if (handle < 0) {
        MessageBox(DlgLevelSetUnopenable, Notice);
        return;
    }
    DosClose(handle);
    if (!ReadLevelSetHeader()) MessageBox(DlgNotALevelSet, Notice);
}

bool LevelFileDialog(LevelDialogKind kind) {
    GameStateRecord& g = GameState;
    // Previews load straight into the current level; every way out but a load puts it back.
    const LevelRecord copy = CurrentLevelRecord;
    DrawLayout(kind);
    bool previewOn = true, refresh = true, done = false, result = false;
    ReadLevelSetHeader();
    uint8_t highest = HighestLevel(kind);
    if (kind != SaveLevel && g.CurrentLevel > highest) g.CurrentLevel = highest;
    // A save never goes to record 0, the header.
    if (kind == SaveLevel && g.CurrentLevel == 0) g.CurrentLevel = 1;
    DrawLevelNumber(0x71);
    Delay(500);

    uint16_t buttons = 0;
    while (!done) {
        const uint16_t previous = buttons;
        uint16_t mx, my;
        GetMouseState(mx, my, buttons);
        if (KeyClick(ReadKey(false), mx, my)) buttons = 1;

        if (buttons != 0 && IsInside(OkButton, mx, my)) {
            DrawGlyphButton(OkX, OkY, GlyphTick, 11, 0xEC, false, true);
            Delay(200);
            done = true;
            if (kind == SaveLevel) {
                SaveLevelIntoSet(g.CurrentLevel, copy);
            } else {
                result = LoadLevel(g.CurrentLevel);
                if (!result) CurrentLevelRecord = copy;
            }
            DrawGlyphButton(OkX, OkY, GlyphTick, 11, 0xF0, true, true);
        }
        if (buttons != 0 && IsInside(CancelButton, mx, my)) {
            DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xEC, false, true);
            Delay(200);
            done = true;
            CurrentLevelRecord = copy;
            DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xF0, true, true);
        }
        if (buttons != 0) {
            bool down = IsInside(DownButton, mx, my), up = IsInside(UpButton, mx, my);
            if (down || up) {
                uint16_t at = down ? DownX : UpX;
                uint8_t glyph = down ? GlyphArrowDown : GlyphArrowUp;
                DrawGlyphButton(at, ArrowY, glyph, 7, 0x74, false, false);
                WaitRetrace();
                DrawLevelNumber(0x77);
                if (down && g.CurrentLevel > 1) --g.CurrentLevel;
                if (up && g.CurrentLevel < highest) ++g.CurrentLevel;
                DrawLevelNumber(0x71);
                // A fresh press (or a key) pauses; a held button steps on every 30 ms.
                Delay(buttons != previous ? 200 : 30);
                DrawGlyphButton(at, ArrowY, glyph, 7, 0xF0, true, false);
                refresh = true;
            }
        }
        if (buttons != 0 && IsInside(NameField, mx, my)) {
            EditLevelSetName(NameX, NameY);
            buttons = 0;
            refresh = true;
            // The number is not clamped again: a number past the new set's end shows
            // message 23 until it is changed.
            highest = HighestLevel(kind);
        }
        if (buttons != 0 && IsInside(NumberField, mx, my)) {
            uint8_t reason = 0;
            std::string text = EditLine(NumberX, NumberY, std::to_string(g.CurrentLevel), 3, 1, highest, true,
                                        false, reason);
            g.CurrentLevel = uint8_t(ParseNumber(text));
            buttons = 0;
            refresh = true;
        }
        if (buttons != 0 && IsInside(Preview, mx, my)) {
            previewOn = !previewOn;
            if (previewOn) refresh = true;
            else DrawPreviewNotice(MsgPreviewOff, 240, true);
            Delay(200);
        }
        if (refresh && buttons == 0 && previewOn) {
            refresh = false;
            ShowPreview();
        }
    }
    RestoreRect();
    return result;
}
