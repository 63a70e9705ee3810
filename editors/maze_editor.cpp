// The maze editor's screen: the swap of the edited level with the game's, the toolbar and
// its hot keys, and the poll loop that turns the mouse and the keys into clicks and drags.
#include "editors/maze_editor.h"

#include <cstring>

#include "base/board_geometry.h"
#include "base/close_keep.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "editors/editor_keep.h"
#include "editors/maze_visit.h"
#include "game/board.h"
#include "game/pursuers.h"
#include "network/identity.h"
#include "records/level_dialog.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"

LevelRecord EditorBuffer{};
TileBitmap TileClipboard{};
bool ShowGrid = true;
MazeEditorVisit EditorVisit{};

namespace {

constexpr uint8_t ToolFill = 0, ToolLoad = 1, ToolSave = 2, ToolClear = 3, ToolGrid = 4, ToolExit = 5;
constexpr uint16_t ToolbarLeft = 296, ToolWidth = 56, ToolTop = 8;

// The game's level and level number while the editor has the current ones.
LevelRecord GameLevel;
// The edited level as last loaded or saved here, and whether the editor has it now.
LevelRecord Unchanged{};
bool InEditor = false;
uint8_t GameLevelNumber = 0;

void DrawToolButton(uint8_t k, bool raised) {
    DrawTextButton(uint16_t(ToolbarLeft + ToolWidth * k), ToolTop, uint16_t(ToolbarLeft + ToolWidth * k + 55),
                   uint16_t(MsgButtonFill + k), raised);
}

void DrawToolbar() {
    DrawFrame(295, 7, 632, 32, 8, 15, 1);
    for (uint8_t k = 0; k < 6; ++k) DrawToolButton(k, k != ToolGrid || !ShowGrid);
}

// The toolbar button a key stands for, or -1: the initials of the captions, Escape for Exit.
int ToolForKey(uint16_t key) {
    switch (key) {
    case 'V': case 'v': return ToolFill;
    case 'N': case 'n': return ToolLoad;
    case 'U': case 'u': return ToolSave;
    case 'S': case 's': return ToolClear;
    case 'M': case 'm': return ToolGrid;
    case 'K': case 'k': case KeyEscape: return ToolExit;
    default: return -1;
    }
}

// What button k does in the mode of the visit; true when the visit is to end.
bool RunTool(uint8_t k) {
    const bool figures = EditorVisit.FigureMode;
    switch (k) {
    case ToolFill:
        if (figures) {
            RandomiseStarts();
            DrawStartFigures();
            if (ShowGrid) DrawGridLines(true);
        } else {
            for (uint8_t& code : CurrentLevelRecord.Grid)
                if (code == CellFloor) code = CellDot;
            RedrawBoard(ShowGrid);
        }
        return false;
    case ToolLoad:
        if (LevelFileDialog(LoadForEditing)) {
            Unchanged = CurrentLevelRecord;
            if (!figures) {
                PointerOn(false);
                for (uint16_t i = 0; i < TileCount; ++i) DrawPaletteContent(i);
                PointerOn(true);
            }
            RedrawBoard(ShowGrid);
            if (figures) DrawStartFigures();
        }
        return false;
    case ToolSave:
        if (LevelFileDialog(SaveLevel)) Unchanged = CurrentLevelRecord;
        return false;
    case ToolClear:
        if (figures) {
            ClearStarts();
            if (ShowGrid) DrawGridLines(true);
        } else {
            std::memset(CurrentLevelRecord.Grid, CellFloor, sizeof CurrentLevelRecord.Grid);
            RedrawBoard(ShowGrid);
        }
        return false;
    case ToolGrid:
        ShowGrid = !ShowGrid;
        DrawToolButton(ToolGrid, !ShowGrid);
        DrawGridLines(ShowGrid);
        if (figures) DrawStartFigures();
        return false;
    default:
        return true;
    }
}

// A press with no drag going on: the first region that holds the pointer decides.
// True when the visit is to end.
bool Click(uint16_t x, uint16_t y, uint16_t buttons) {
    if (295 < x && x < 632 && 7 < y && y < 32) {
        const uint8_t k = uint8_t((x - ToolbarLeft) / ToolWidth);
        // The Grid button shows the switch's state, not the press.
        if (k != ToolGrid) DrawToolButton(k, false);
        Delay(150);
        const bool exit = RunTool(k);
        if (k != ToolGrid) DrawToolButton(k, true);
        return exit;
    }
    if (263 < x && x < 280 && 7 < y && y < 32) {
        SwitchMode();
    } else if (8 < x && x < 255 && (x - 8) % 32 < 24 && 7 < y && y < 32) {
        PickUpFromPalette(uint8_t((x - 8) / 32), buttons, x, y);
    } else if (7 < x && x < 632 && 39 < y && y < 472) {
        PickUpFromBoard(x, y, buttons);
    }
    return false;
}

// A window closed during a visit: the level as it is on the board is kept for the next
// start, as leaving would keep it.
void KeepOnClose() {
    EditorBuffer = CurrentLevelRecord;
    GameState.EditorLevel = GameState.CurrentLevel;
    KeepEditorLevel();
}

void Enter() {
    SetCloseKeeper(KeepOnClose);
    GameLevel = CurrentLevelRecord;
    CurrentLevelRecord = EditorBuffer;
    GameLevelNumber = GameState.CurrentLevel;
    GameState.CurrentLevel = GameState.EditorLevel;
    EditorVisit = MazeEditorVisit{};
    InEditor = true;

    UseArrowPointer();
    DrawBoardFrame();
    GameState.LeftColour = 15;
    GameState.RightColour = 0;
    DrawPalette();
    RedrawBoard(ShowGrid);
    DrawToolbar();
    DrawModeButton();
    ScreenTransition(ShowScreen);
}

void Leave() {
    InEditor = false;
    EditorBuffer = CurrentLevelRecord;
    CurrentLevelRecord = GameLevel;
    GameState.EditorLevel = GameState.CurrentLevel;
    SetCloseKeeper(nullptr);
    // Not written (a directory that takes no file): the level stays for this run.
    KeepEditorLevel();
    GameState.CurrentLevel = GameLevelNumber;
    ScreenTransition(HideScreen);
    UseFigurePointer();
}

} // namespace

bool MazeEditorHoldsChanges() {
    return std::memcmp(InEditor ? &CurrentLevelRecord : &EditorBuffer, &Unchanged, sizeof Unchanged) != 0;
}

void MazeEditor() {
    Enter();
    if (OnNetworkDrive && !IsSupervisorOf(LevelSetName)) {
        MessageBox(DlgSupervisorOnly, Notice);
        Leave();
        return;
    }
    if (!MousePresent) MessageBox(DlgNoMouseInEditor, Notice);

    uint16_t x = 0, y = 0, buttons = 0;
    bool done = false;
    while (!done) {
        const uint16_t prevX = x, prevY = y, prevButtons = buttons;
        GetMouseState(x, y, buttons);
        const uint16_t key = ReadKey(false);
        const int tool = ToolForKey(key);
        if (tool >= 0) {
            x = uint16_t(ToolbarLeft + ToolWidth * tool);
            y = ToolTop;
            buttons = 1;
        } else if (key == KeyEnter) {
            buttons = 1;
        } else if (key == ' ') {
            buttons = 2;
        }

        if (EditorVisit.Dragging && buttons == 0 && prevButtons != 0) DropDragged(prevX, prevY);
        if (EditorVisit.Dragging) {
            x = x < 8 ? 8 : x > 624 ? 624 : x;
            y = y < 8 ? 8 : y > 464 ? 464 : y;
            if (x != prevX || y != prevY) MoveDragImage(x, y);
        }
        if (buttons != 0 && !EditorVisit.Dragging) done = Click(x, y, buttons);
    }
    Leave();
}
