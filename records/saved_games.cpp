// The saved-games screen: ten rows over the play screen, a slot named with the line
// editor and the whole file written on OK (save), or a slot's game resumed (load).
#include "records/saved_games.h"

#include "base/game_state.h"
#include "base/strings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/planar.h"
#include "records/line_editor.h"
#include "widgets/dialog_window.h"
#include "widgets/hit_rects.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"

namespace {

// A row's panels begin at x 127 and the highlight at 123, so the frame stands 4 pixels outside the
// row it marks.
constexpr uint16_t RowX = 127, HighlightX = 123;
constexpr uint16_t CancelX = 232, OkX = 384, ButtonY = 416;

// The rows are 30 pixels apart. RowY gives a row's top edge and FrameY its highlight's, 4 pixels
// higher: row 3 lies at 188 and its frame at 184. The hit test and the slot index in
// SavedGamesScreen use the same step, so these numbers must change together.
uint16_t RowY(uint8_t k) { return uint16_t(98 + 30 * k); }
uint16_t FrameY(uint8_t k) { return uint16_t(94 + 30 * k); }

// Draws one slot as five panels with 6-pixel gaps: name, level, lives, score and difficulty. The
// last panel ends at x + 409, which is the right limit of the row's click area.
void DrawSlotRow(uint16_t x, uint16_t y, const SavedGameSlot& slot) {
    const uint16_t bottom = uint16_t(y + 17);
    DrawPanel(x, y, uint16_t(x + 249), bottom, 8, 15, 7, 1);
    DrawPanel(uint16_t(x + 256), y, uint16_t(x + 289), bottom, 8, 15, 7, 1);
    DrawPanel(uint16_t(x + 296), y, uint16_t(x + 321), bottom, 8, 15, 7, 1);
    DrawPanel(uint16_t(x + 328), y, uint16_t(x + 385), bottom, 8, 15, 7, 1);
    DrawPanel(uint16_t(x + 392), y, uint16_t(x + 409), bottom, 8, 15, 7, 1);
    const uint16_t textY = uint16_t(y + 1);
    std::string name = FieldText(slot.Name, SlotNameLength);
    DrawString(uint16_t(x + 5), textY, name.empty() ? GetMessage(MsgFreeSlot) : name, 0x01, 0, false);
    DrawString(uint16_t(x + 261), textY, RightAlignedInBox(slot.Level, 3), 0x08, 0, false);
    DrawString(uint16_t(x + 301), textY, RightAlignedInBox(slot.Lives, 2), 0x08, 0, false);
    DrawString(uint16_t(x + 333), textY, RightAlignedInBox(slot.Score, 6), 0x08, 0, false);
    // The difficulty is an offset into consecutive messages, and only the first letter of the name
    // is shown.
    std::string difficulty = GetMessage(uint16_t(MsgValueNames + slot.Difficulty));
    DrawString(uint16_t(x + 397), textY, difficulty.substr(0, 1), 0x08, 0, false);
}

// The old frame is painted over before the new one is drawn, so a move onto the same row still
// leaves the highlight visible. The result is the new position, which the caller must keep for the
// next move.
uint16_t MoveSlotHighlight(uint16_t x, uint16_t oldY, uint16_t newY) {
    WaitRetrace();
    SetPointerVisible(false);
    DrawFrame(x, oldY, uint16_t(x + 417), uint16_t(oldY + 25), 7, 7, 3);
    DrawFrame(x, newY, uint16_t(x + 417), uint16_t(newY + 25), 12, 12, 3);
    SetPointerVisible(true);
    return newY;
}

void DrawScreen(SavedGamesUse kind, const SavedGameSlot (&slots)[SlotCount]) {
    std::string title = kind == LoadFromSlot
                            ? GetMessage(MsgLoadSavedTitle)
                            : GetMessage(MsgSaveGameTitle) + std::to_string(GameState.SavesLeft) + "x";
    DrawTitledWindow(84, 64, 556, 447, ShortTitleBand, 9, title, 0x9F);
    for (uint8_t k = 0; k < SlotCount; ++k) {
        const uint16_t y = uint16_t(99 + 30 * k);
        DrawString(100, y, std::string(1, char('0' + k)), 0x04, 0, false);
        DrawString(108, y, ".", 0x08, 0, false);
        DrawSlotRow(RowX, RowY(k), slots[k]);
    }
    DrawHLine(87, 402, 553 - 87, 8);
    DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xF0, true, true);
    DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xF0, true, true);
    // Row 0 starts highlighted, matching the starting highlightY in SavedGamesScreen.
    DrawFrame(HighlightX, FrameY(0), HighlightX + 417, FrameY(0) + 25, 12, 12, 3);
}

bool OnCancel(uint16_t mx, uint16_t my) { return IsInside(GlyphButtonRect(CancelX, ButtonY, true), mx, my); }
bool OnOk(uint16_t mx, uint16_t my) { return IsInside(GlyphButtonRect(OkX, ButtonY, true), mx, my); }

// Names slot k with the line editor; true when the name was accepted into the slot. The
// mouse is read again afterwards, for the rest of the pass.
bool NameSlot(SavedGameSlot& slot, uint8_t k, uint16_t& mx, uint16_t& my, uint16_t& buttons) {
    uint8_t reason = ExitCancelled;
    // The editor lies exactly over the name that DrawSlotRow drew, at RowX + 5 and RowY(k) + 1.
    // The two zeros are number limits, which a text edit ignores.
    std::string name = EditLine(132, uint16_t(99 + 30 * k), FieldText(slot.Name, SlotNameLength),
                                SlotNameLength, 0, 0, false, true, reason);
    GetMouseState(mx, my, buttons);
    if (name.size() > SlotNameLength) name.resize(SlotNameLength);
    // Enter accepts, and so does a click outside if the button is still down over OK when the
    // mouse is read again. An empty name is never accepted, and Escape or a click elsewhere leaves
    // the slot as it was.
    bool accepted = !name.empty() &&
                    (reason == ExitAccepted || (reason == ExitClickedOutside && buttons != 0 && OnOk(mx, my)));
    if (accepted) StoreGameInSlot(slot, name);
    SetPointerVisible(false);
    // Redrawn in either case, since the editor has painted over the name field; a refused edit
    // brings back the old name or the free-slot text.
    DrawSlotRow(RowX, RowY(k), slot);
    SetPointerVisible(true);
    return accepted;
}

void WriteTheFile(const SavedGameSlot (&slots)[SlotCount]) {
    // Every OK that reaches the file uses a save, changed slot or not; a failed write none.
    if (WriteSavedGames(slots)) {
        // Cannot go below zero, because SavedGamesScreen turns a save away when none are left.
        --GameState.SavesLeft;
        return;
    }
    MessageBox(DlgSavesNotWritten, Notice);
}

} // namespace

// Works on a local copy of the slots, so Cancel drops it without touching the file. True only when
// a slot's game was taken up; a save gives false whether or not it was written.
bool SavedGamesScreen(SavedGamesUse kind) {
    SavedGameSlot slots[SlotCount];
    ReadSavedGames(slots);
    DrawScreen(kind, slots);
    ScreenTransition(ShowScreen);
    // Keys typed before the screen was up must not choose a slot or close it.
    FlushKeyboard();
    if (kind == SaveIntoSlot && GameState.SavesLeft == 0) {
        MessageBox(DlgNoSavesLeft, Notice);
        ScreenTransition(HideScreen);
        return false;
    }

    uint16_t highlightY = FrameY(0);
    bool resume = false;
    for (bool done = false; !done;) {
        uint16_t mx, my, buttons;
        GetMouseState(mx, my, buttons);
        const uint16_t key = ReadKey(false);
        // Keys stand for presses at fixed points.
        if (key >= '0' && key <= '9') {
            // The point lies inside the row, so the click code below handles the digit: '5' gives
            // y 249, and (249 - 99) / 30 is 5.
            mx = RowX;
            my = uint16_t(99 + 30 * (key - '0'));
            buttons = 1;
        } else if (key == KeyEnter) {
            // When saving, Enter opens the editor on the highlighted row (frame top + 5 is the
            // row's first clickable line); when loading, it presses OK.
            mx = kind == SaveIntoSlot ? RowX : OkX;
            my = kind == SaveIntoSlot ? uint16_t(highlightY + 5) : ButtonY;
            buttons = 1;
        } else if (key == KeyEscape) {
            mx = CancelX;
            my = ButtonY;
            buttons = 1;
        } else if (key == KeyUp) {
            // Up from row 0 wraps to row 9, and Down wraps back. The arrows set no button, so they
            // only move the highlight.
            highlightY = MoveSlotHighlight(HighlightX, highlightY,
                                           highlightY == FrameY(0) ? FrameY(9) : uint16_t(highlightY - 30));
        } else if (key == KeyDown) {
            highlightY = MoveSlotHighlight(HighlightX, highlightY,
                                           highlightY == FrameY(9) ? FrameY(0) : uint16_t(highlightY + 30));
        }
        if (buttons == 0) continue;

        // The remainder keeps out the gaps between rows: y 200 gives 101, remainder 11, row 3,
        // while y 210 gives remainder 21 and hits nothing.
        if (mx > 126 && mx < 537 && my > 98 && my < 386 && (my - 99) % 30 < 17) {
            const uint8_t k = uint8_t((my - 99) / 30);
            highlightY = MoveSlotHighlight(HighlightX, highlightY, FrameY(k));
            // When loading, a click on a row only highlights it; the game is taken on OK.
            if (kind == SaveIntoSlot && NameSlot(slots[k], k, mx, my, buttons)) {
                // Accepted: on as a press of OK, so the file is written and the screen closes.
                Delay(300);
                mx = OkX;
                my = ButtonY;
                buttons = 1;
            }
        }
        // Tested again because NameSlot has read the mouse anew: after a refused name there may be
        // no press left, while a click that ended the edit on Cancel still counts here.
        if (buttons == 0) continue;
        if (OnCancel(mx, my)) {
            DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xEC, false, true);
            done = true;
        } else if (OnOk(mx, my)) {
            DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xEC, false, true);
            done = true;
            // The screen closes even if the write fails, after its notice.
            if (kind == SaveIntoSlot) WriteTheFile(slots);
            else resume = TakeGameFromSlot(slots[(highlightY - FrameY(0)) / 30]);
        }
    }
    if (resume) return true;   // the caller plays on over the screen as it stands
    ScreenTransition(HideScreen);
    return false;
}
