// The main menu: its drawing, the selection by arrows, hot keys and mouse, and the
// dispatch to the screens behind its entries.
#include "shell/program.h"

#include "base/game_state.h"
#include "base/settings.h"
#include "base/texts.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/pictures.h"
#include "editors/maze_editor.h"
#include "game/board.h"
#include "game/play.h"
#include "network/identity.h"
#include "network/usage_log.h"
#include "records/high_scores.h"
#include "records/level_set.h"
#include "records/saved_games.h"
#include "shell/information.h"
#include "shell/new_set_notice.h"
#include "shell/settings_screen.h"
#include "widgets/panels.h"

namespace {

constexpr uint8_t MenuBackground = 5;

// Entries count from 1 and stand 20 rows apart: entry 1 starts at 234, entry 10 at 414. MainMenu
// turns a click back into an entry with the same 214 and 20, so the two places must change
// together.
uint16_t EntryY(uint8_t entry) { return uint16_t(214 + 20 * entry); }

void DrawEntry(uint8_t entry, bool highlighted) {
    DrawMenuEntry(EntryY(entry), uint16_t(MsgMenuFirstEntry - 1 + entry), highlighted);
}

// The hot keys of the entries; entry 4 has none, Escape ends like K.
uint8_t EntryForHotKey(uint16_t key) {
    switch (key) {
    case 'S': case 's': return 1;
    case 'P': case 'p': return 2;
    case 'U': case 'u': return 3;
    case 'R': case 'r': return 5;
    case 'N': case 'n': return 6;
    case 'T': case 't': return 7;
    case 'I': case 'i': return 8;
    case 'E': case 'e': return 9;
    case 'K': case 'k': case KeyEscape: return 10;
    // 0 is no entry; it also answers the 0 that ReadKey(false) gives when no key is waiting.
    default: return 0;
    }
}

struct Picture { uint16_t n, x, y; };
const Picture MenuPictures[] = {
    {4, 160, 14}, {5, 24, 86}, {6, 264, 118}, {7, 504, 110}, {8, 384, 106}, {9, 48, 256}, {10, 496, 260},
};

void SaveGame() {
    DrawPlayScreen();
    SavedGamesScreen(SaveIntoSlot);
}

// When SavedGamesScreen returns false, control goes straight back to the menu. Otherwise play
// starts with the second argument false, where entry 1 passes true.
void LoadSavedGame() {
    DrawPlayScreen();
    if (!SavedGamesScreen(LoadFromSlot)) return;
    SetPointerVisible(false);
    PlayGame(false, false);
    SetPointerVisible(true);
    ScreenTransition(HideScreen);
}

// MainMenu has already hidden the screen. Entry 10 has no case here: it falls to the default, and
// MainMenu returns after it.
void RunEntry(uint8_t entry) {
    switch (entry) {
    case 1: PlayGame(false, true); break;
    case 2: ContinueGame(); break;
    case 3: SaveGame(); break;
    case 4: LoadSavedGame(); break;
    case 5: PlayChosenLevel(); break;
    case 6: SettingsScreen(); break;
    case 7: ShowHighScores(); break;
    case 8: ShowInformation(); break;
    case 9: MazeEditor(); break;
    case HiddenMenuEntry: ShowUsageLog(); break;
    default: break;
    }
}

} // namespace

// Runs at the end of each DrawMainMenu, so a difficulty changed on the settings screen reaches the
// waiting game as soon as the menu is back. A game in progress is left alone, so that entry 2 can
// continue it.
void PrepareFreshGame() {
    if (GameInProgress) return;
    GameState.CurrentLevel = 1;
    SetScoreAndLives(Settings.Difficulty);
    LoadLevel(1);
    AimFiguresAt(CurrentLevelRecord.Starts);
}

void DrawMainMenu() {
    DrawPanel(0, 0, 639, 479, 15, 8, MenuBackground, 1);
    DrawFrame(5, 5, 634, 474, 0, 0, 1);
    for (const Picture& p : MenuPictures) DrawPicture(p.x, p.y, p.n, 15);
    DrawMessage(0, 453, MsgMenuFooter, 0x0E, 1, true);
    // Olive while the menu is shown; the entry is given back before any other screen.
    SetPaletteEntry(MenuBackground, 24, 32, 0, 0);
    DrawPanel(200, 218, 439, 442, 8, 15, 7, 1);
    DrawFrame(195, 213, 444, 447, 0, 0, 1);
    for (uint8_t k = 1; k <= MenuEntries; ++k)
        DrawMessage(0, EntryY(k), uint16_t(MsgMenuFirstEntry - 1 + k), 0x78, 1, true);
    // Drawn over the plain entry, so MenuSelection must be 1 to 10 by now; 11 would land at row
    // 434, below the list.
    DrawEntry(MenuSelection, true);
    ScreenTransition(ShowScreen);
    // Keys pressed while the menu was being drawn must not choose an entry.
    FlushKeyboard();
    PrepareFreshGame();
}

void MainMenu() {
    DrawMainMenu();
    TellNewLevelSet();
    uint8_t remembered = MenuSelection;   // the highlight while the hidden entry runs
    for (;;) {
        uint16_t key = ReadKey(false);
        uint16_t x = 0, y = 0, buttons = 0;
        GetMouseState(x, y, buttons);

        if (key == KeyUp || key == KeyDown) {
            DrawEntry(MenuSelection, false);
            // The selection wraps at both ends: up from 1 gives 10, down from 10 gives 1.
            if (key == KeyUp) MenuSelection = MenuSelection == 1 ? MenuEntries : uint8_t(MenuSelection - 1);
            else MenuSelection = MenuSelection == MenuEntries ? 1 : uint8_t(MenuSelection + 1);
            DrawEntry(MenuSelection, true);
        }
        if (key < 0x100 && EntryForHotKey(key) != 0) {
            DrawEntry(MenuSelection, false);
            MenuSelection = EntryForHotKey(key);
            DrawEntry(MenuSelection, true);
            // Hot keys, clicks and Ctrl+F11 all become Enter, so that one dispatch below serves
            // them.
            key = KeyEnter;
        }
        if (key == KeyCtrlF11 && IsSupervisorOf(GetMessage(MsgUsageLogFile))) {
            remembered = MenuSelection;
            MenuSelection = HiddenMenuEntry;
            key = KeyEnter;
        }
        if (buttons != 0 && x >= 220 && x <= 419) {
            // Rows 234 to 253 give 1, and 414 to 433 give 10. Above 214 the difference wraps: y =
            // 200 gives 65522 / 20 = 3276, which the upper bound rejects; 214 to 233 give 0, which
            // the lower one does.
            uint16_t row = uint16_t(uint16_t(y - 214) / 20);
            if (row >= 1 && row <= MenuEntries) {
                key = KeyEnter;
                // A click in the same pass as Ctrl+F11 wins over the hidden entry.
                if (MenuSelection == HiddenMenuEntry) MenuSelection = remembered;
                if (row != MenuSelection) {
                    DrawEntry(MenuSelection, false);
                    MenuSelection = uint8_t(row);
                    DrawEntry(MenuSelection, true);
                }
            }
        }
        if (key != KeyEnter) continue;

        ScreenTransition(HideScreen);
        // Only after the screen is hidden, so that the change from olive to black is not seen.
        SetPaletteEntry(MenuBackground, 0, 0, 0, 1);
        uint8_t entry = MenuSelection;
        // The local entry still holds 11 for RunEntry, while DrawMainMenu needs a selection it can
        // highlight.
        if (entry == HiddenMenuEntry) MenuSelection = remembered;
        RunEntry(entry);
        FlushKeyboard();
        if (entry == MenuEntries) return;
        DrawMainMenu();
    }
}
