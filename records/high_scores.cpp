// The high-score name dialog and the table screen.
#include "records/high_scores.h"

#include <cstring>

#include "base/close_keep.h"
#include "base/data_files.h"
#include "base/figure_frames.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "base/random.h"
#include "base/strings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "network/identity.h"
#include "platform/pc/dos.h"
#include "records/level_set.h"
#include "records/line_editor.h"
#include "widgets/dialog_window.h"
#include "widgets/hit_rects.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"

namespace {

constexpr uint16_t OkX = 368, CancelX = 248, ButtonY = 290;   // the name entry's buttons

// The user name is cut to the length of the player's name, so that both views fill the same column
// and one overwrites the other fully.
std::string NameColumn(const HighScoreEntry& row, bool userView) {
    if (userView)
        return PadRight(FieldText(row.User, ScoreUserLength).substr(0, ScoreNameLength), ScoreNameLength);
    return PadRight(FieldText(row.Name, ScoreNameLength), ScoreNameLength);
}

// Counts down from 15 but stays out of the colours below 9: rows 0 to 6 get 15 to 9, and rows 7 to
// 9 start again with 15, 14 and 13.
uint8_t RowColours(int i) {
    int c = 15 - i;
    if (c < 9) c = 22 - i;
    return uint8_t(c);
}

struct Walker {
    int16_t x, y;
    int16_t dir;   // DirLeft to DirDown
};

// The game's row under the name; false when it could not be stored.
bool StoreNamedRow(const std::string& name) {
    HighScoreEntry entry;
    std::memset(&entry, 0, sizeof entry);
    SetFieldText(entry.Name, ScoreNameLength, name);
    entry.Score = GameState.Score;
    SetFieldText(entry.User, ScoreUserLength, UserName);
    entry.LevelReached = GameState.CurrentLevel;
    entry.Difficulty = GameState.Difficulty;
    return StoreHighScore(entry);
}

// A window closed while the name is typed: the row goes in with the name as far as it
// is typed, as Enter would put it (so not without a name); nobody is left to be told of
// a failure.
void KeepTypedRow() {
    std::string name = LineBeingEdited();
    if (name.size() > ScoreNameLength) name.resize(ScoreNameLength);
    if (!name.empty()) StoreNamedRow(name);
}

} // namespace

std::string PadRight(const std::string& s, size_t n) {
    return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}

std::string HighScoreRowText(const HighScoreEntry& row) {
    // The difficulty comes from the file; a value above 3 is shown as 3, so that the message
    // number stays within the four names.
    uint8_t difficulty = row.Difficulty > 3 ? 3 : row.Difficulty;
    return PadRight(FieldText(row.Name, ScoreNameLength), ScoreNameLength) + "  " +
           RightAligned(row.Score, 6) + "  " + RightAligned(row.LevelReached, 3) + "  " +
           PadRight(GetMessage(uint16_t(MsgValueNames + difficulty)), 10);
}

bool StoreHighScore(const HighScoreEntry& entry) {
    // A name that would reach outside the program's directory is refused by the open.
    int handle = OpenRetrying(LevelSetName, 2);
    if (handle < 0) return false;
    LevelSetHeader& header = CurrentLevelSetHeader;
    int32_t got = DosRead(handle, &header, sizeof header);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    if (got != int32_t(sizeof header) || !HasLevelSetSignature(header)) {
        // No table to enter the row into: nothing is written, and nothing is said.
        DosClose(handle);
        return true;
    }
    LevelSetHeader old = header;
    InsertHighScore(header.Scores, entry);
    LevelSetHeader scrambled = header;
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&scrambled), sizeof scrambled);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&old), sizeof old);
    int32_t put = DosSeek(handle, 0) ? DosWrite(handle, &scrambled, sizeof scrambled) : -1;
    // Committed, the row cannot be lost by the close any more. A write cut short would leave
    // a table half old and half new, and one whose commit failed may not be on the disk: the
    // old one goes back, and the row counts as not stored.
    bool stored = put == int32_t(sizeof scrambled) && DosCommit(handle);
    if (!stored && put > 0 && DosSeek(handle, 0)) DosWrite(handle, &old, uint32_t(put));
    bool closed = DosClose(handle);
    return stored && closed;
}

// Expects ten rows sorted by falling score. With 500, 300, 300, 100 at the top, a new 300 goes to
// index 3 and the 100 moves to index 4.
void InsertHighScore(HighScoreEntry* rows, const HighScoreEntry& entry) {
    // The rows behind the new one move down by one, in their order: exchanging the carried
    // row with every smaller one would let it pass rows of its own score and put a younger
    // row in front of an older one.
    int at = 0;
    while (at < 10 && rows[at].Score >= entry.Score) ++at;
    if (at == 10) return;
    // Runs from the last row upwards, so that each row is copied on before it is overwritten.
    for (int i = 9; i > at; --i) rows[i] = rows[i - 1];
    rows[at] = entry;
}

void EnterHighScore() {
    SaveRect(120, 192, 519, 319, 0, false);
    std::string name;
    DrawTitledWindow(120, 192, 519, 319, ShortTitleBand, 2, GetMessage(MsgNewHighScore), 0x2F);
    DrawMessage(0, 226, MsgAmongBestTen, 0x78, 1, true);
    DrawMessage(135, 258, MsgNamePrompt, 0x78, 1, false);
    DrawPanel(241, 256, 499, 274, 8, 15, 7, 1);
    DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xF0, true, true);
    DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xF0, true, true);
    SetPointerVisible(true);

    bool accept = false;
    SetCloseKeeper(KeepTypedRow);
    for (;;) {
        uint8_t reason = 0;
        name = EditLine(246, 258, name, ScoreNameLength, 0, 0, false, true, reason);
        if (name.size() > ScoreNameLength) name.resize(ScoreNameLength);
        uint16_t mx, my, buttons;
        GetMouseState(mx, my, buttons);
        if (reason == ExitAccepted && !name.empty()) { accept = true; break; }
        if (reason == ExitCancelled) break;
        if (reason == ExitClickedOutside && buttons != 0) {
            if (IsInside(GlyphButtonRect(OkX, ButtonY, true), mx, my) && !name.empty()) {
                accept = true;
                break;
            }
            if (IsInside(GlyphButtonRect(CancelX, ButtonY, true), mx, my)) break;
        }
    }

    SetCloseKeeper(nullptr);

    if (accept) {
        DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xEC, false, true);
        // A row that could not be stored (a read-only or full set) is not passed over
        // in silence.
        if (!StoreNamedRow(name)) MessageBox(DlgScoreNotStored, Notice);
    } else {
        DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xEC, false, true);
    }
    Delay(200);
    SetPointerVisible(false);
    RestoreRect();
}

void ShowHighScores() {
    DrawPanel(0, 0, 639, 479, 15, 8, 5, 1);
    DrawFrame(5, 5, 634, 474, 1, 1, 1);
    DrawPanel(24, 24, 615, 63, 8, 15, 1, 1);
    DrawFrame(19, 19, 620, 68, 1, 1, 1);
    DrawPanel(48, 88, 591, 300, 8, 15, 0, 1);
    DrawFrame(43, 83, 596, 305, 1, 1, 1);
    DrawFrame(56, 96, 583, 292, 4, 4, 2);
    DrawHLine(56, 122, 583 - 56, 4);
    for (uint16_t x : {354, 426, 471}) DrawVLine(x, 96, 196, 4);
    DrawPanel(111, 351, 528, 424, 8, 15, 1, 1);
    DrawFrame(106, 346, 533, 429, 1, 1, 1);
    DrawPicture(24, 328, 3, 0);
    DrawPicture(560, 328, 3, 0);

    bool ok = ReadLevelSetHeader();
    DrawMessage(0, 30, MsgHallOfFame, 0xA2, 2, true);
    DrawMessage(0, 364, MsgBestTenOfSet, 0xF2, 1, true);
    DrawMessage(0, 386, MsgGoodLuck, 0xF6, 2, true);
    DrawMessage(156, 103, MsgColumnName, 0x07, 1, false);
    DrawMessage(372, 103, MsgStatusScore, 0x07, 1, false);
    DrawMessage(435, 103, MsgColumnLevel, 0x07, 1, false);
    DrawMessage(484, 103, MsgColumnDifficulty, 0x07, 1, false);
    const HighScoreEntry* rows = CurrentLevelSetHeader.Scores;
    if (ok)
        for (int i = 0; i < 10; ++i)
            DrawString(66, uint16_t(128 + 16 * i), HighScoreRowText(rows[i]), RowColours(i), 1, false);

    Walker walkers[4] = {
        {120, 360, DirRight}, {496, 392, DirLeft}, {240, 392, DirLeft}, {376, 360, DirRight}};
    Randomize();
    auto draw = [&](uint8_t tick, bool moving) {
        // The pursuers walk; the player stands below the screen's bottom edge, unseen.
        FigureImage figures[FigureCount] = {{608, 480, FrameStanding}};
        for (int i = 0; i < 4; ++i)
            figures[i + 1] = {uint16_t(walkers[i].x), uint16_t(walkers[i].y),
                              uint16_t(FrameForDir(walkers[i].dir, false) + (tick / 2) % 2)};
        DrawFigures(figures, moving, moving);
    };
    draw(0, false);

    SetPaletteEntry(5, 29, 32, 51, 0);
    ScreenTransition(ShowScreen);
    for (uint8_t v = 48; v >= 30; --v) {
        SetDacColour(2, 0, 0, v);
        Delay(30);
    }
    if (!ok) MessageBox(DlgScoresUnreadable, Notice);

    bool userView = false;
    uint8_t tick = 0;
    for (bool done = false; !done;) {
        uint16_t key = ReadKey(false);
        uint16_t mx, my, buttons;
        GetMouseState(mx, my, buttons);
        if (key == KeyCtrlF11 && ok && IsSupervisorOf(LevelSetName)) {
            FillRect(59, 124, 352, 289, 0);
            userView = !userView;
            for (int i = 0; i < 10; ++i)
                DrawString(66, uint16_t(128 + 16 * i), NameColumn(rows[i], userView), RowColours(i), 1,
                           false);
            key = 0;
        }
        if (key != 0 || buttons != 0) done = true;
        for (Walker& w : walkers) {
            int16_t nx = w.x, ny = w.y;
            switch (w.dir) {
            case DirLeft: nx = int16_t(nx - 2); break;
            case DirRight: nx = int16_t(nx + 2); break;
            case DirUp: ny = int16_t(ny - 2); break;
            default: ny = int16_t(ny + 2); break;
            }
            bool out = false;
            if (nx < 112) { nx = 112; out = true; }
            if (nx > 504) { nx = 504; out = true; }
            if (ny < 352) { ny = 352; out = true; }
            if (ny > 400) { ny = 400; out = true; }
            w.x = nx;
            w.y = ny;
            if (out) w.dir = int16_t(1 + Random(4));
        }
        draw(tick, true);
        ++tick;
        Delay(30);
        if (tick > 17) {
            for (Walker& w : walkers) w.dir = int16_t(1 + Random(4));
            tick = 0;
        }
    }
    SetPointerVisible(true);
    ScreenTransition(HideScreen);
    SetPaletteEntry(5, 0, 0, 0, 1);
}
