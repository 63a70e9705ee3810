// The level file dialog: its layout, the hot keys that stand for clicks, the arrows with
// their repeat, the two fields, the preview reloaded once no button is held, and the
// level-set name field it shares with the settings screen.
#include "records/level_dialog.h"

#include <string>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "display/tile_previews.h"
#include "game/game_state.h"
#include "platform/dos.h"
#include "records/level_save.h"
#include "records/level_set.h"
#include "records/line_editor.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"
#include "network/identity.h"

namespace {

constexpr uint16_t DownX = 320, UpX = 344, ArrowY = 180;
constexpr uint16_t OkX = 408, OkY = 152, CancelY = 184;
constexpr uint16_t NameX = 276, NameY = 152, NumberX = 276, NumberY = 184;

void DrawLevelNumber(uint8_t colours) {
    std::string text = std::to_string(GameState.CurrentLevel);
    text.insert(0, 3 - text.size(), ' ');
    DrawText(NumberX, NumberY, text, colours, 0, false);
}

void DrawLayout(uint8_t kind) {
    SetPointerVisible(false);
    SaveRect(192, 120, 449, 391, 0, false);
    DrawPanel(192, 120, 449, 391, 15, 8, 7, 2);
    FillRect(196, 124, 445, 138, 9);
    DrawFrame(195, 123, 446, 388, 8, 8, 1);
    DrawHLine(195, 139, 446 - 195, 8);
    DrawMessage(0, 124, uint16_t(MsgFileLabel + kind), 0x9F, 1, true);
    DrawMessage(208, 152, MsgFileLabel, 0x78, 0, false);
    DrawText(208, 152, "S", 0x74, 0, false);
    DrawPanel(271, 151, 376, 168, 8, 15, 7, 1);
    DrawText(NameX, NameY, LevelSetName, 0x71, 0, false);
    DrawMessage(208, 184, MsgLevelLabel, 0x78, 0, false);
    DrawText(208, 184, "U", 0x74, 0, false);
    DrawPanel(271, 183, 304, 200, 8, 15, 7, 1);
    DrawGlyphButton(DownX, ArrowY, GlyphArrowDown, 7, 0xF0, true, false);
    DrawGlyphButton(UpX, ArrowY, GlyphArrowUp, 7, 0xF0, true, false);
    DrawGlyphButton(OkX, OkY, GlyphTick, 11, 0xF0, true, true);
    DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xF0, true, true);
    DrawFrame(214, 222, 425, 369, 8, 15, 2);
    DrawFrame(211, 219, 428, 372, 8, 8, 1);
    SetPointerVisible(true);
}

// The preview area when there is nothing to show: a grey panel with a message.
void DrawPreviewNotice(uint16_t message, uint16_t x, bool hotN) {
    SetPointerVisible(false);
    DrawPanel(214, 222, 425, 369, 8, 15, 7, 2);
    DrawMessage(x, 286, message, 0x78, 0, false);
    if (hotN) DrawText(x, 286, "N", 0x74, 0, false);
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
        DrawFrame(214, 222, 425, 369, 8, 15, 2);
        DrawMazePreview(216, 224, CurrentLevelRecord.Tiles, CurrentLevelRecord.Grid);
    } else {
        DrawPreviewNotice(MsgNoLevelHere, 232, false);
    }
}

uint8_t HighestLevel(uint8_t kind) { return kind == SaveLevel ? 255 : GameState.LevelCount; }

// A hot key stands for a left click at a point inside its control.
bool KeyClick(uint16_t key, uint16_t& x, uint16_t& y) {
    switch (key) {
    case KeyEnter: x = OkX; y = OkY; return true;
    case KeyEscape: x = OkX; y = CancelY; return true;
    case KeyDown: x = DownX; y = ArrowY; return true;
    case KeyUp: x = UpX; y = ArrowY; return true;
    case 'S': case 's': x = 272; y = 152; return true;
    case 'U': case 'u': x = 272; y = 182; return true;
    case 'N': case 'n': x = 214; y = 222; return true;
    default: return false;
    }
}

} // namespace

void EditLevelSetName(uint16_t x, uint16_t y) {
    // On a network drive only a supervisor may switch level sets.
    if (OnNetworkDrive && !IsSupervisorOf(LevelSetName)) {
        MessageBox(DlgSupervisorOnly, 1);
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
        MessageBox(DlgLevelSetUnopenable, 1);
        return;
    }
    DosClose(handle);
    if (!ReadLevelSetHeader()) MessageBox(DlgNotALevelSet, 1);
}

bool LevelFileDialog(uint8_t kind) {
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

        if (buttons != 0 && 407 < mx && mx < 432 && 151 < my && my < 168) {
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
        if (buttons != 0 && 407 < mx && mx < 432 && 183 < my && my < 200) {
            DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xEC, false, true);
            Delay(200);
            done = true;
            CurrentLevelRecord = copy;
            DrawGlyphButton(OkX, CancelY, GlyphCross, 11, 0xF0, true, true);
        }
        if (buttons != 0 && 179 < my && my < 204) {
            bool down = 319 < mx && mx < 336, up = 343 < mx && mx < 360;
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
        if (buttons != 0 && 271 < mx && mx < 377 && 151 < my && my < 169) {
            EditLevelSetName(NameX, NameY);
            buttons = 0;
            refresh = true;
            // The number is not clamped again: a number past the new set's end shows
            // message 23 until it is changed.
            highest = HighestLevel(kind);
        }
        if (buttons != 0 && 271 < mx && mx < 304 && 181 < my && my < 201) {
            uint8_t reason = 0;
            std::string text = EditLine(NumberX, NumberY, std::to_string(g.CurrentLevel), 3, 1, highest, true,
                                        false, reason);
            g.CurrentLevel = uint8_t(ParseNumber(text));
            buttons = 0;
            refresh = true;
        }
        if (buttons != 0 && 213 < mx && mx < 426 && 221 < my && my < 370) {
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
