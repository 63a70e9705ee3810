// The settings screen: a working copy of the six settings bytes shown and changed by
// sliders, tick boxes and the difficulty box, hot keys that stand for clicks, and on OK
// the copy applied and, after the question, written to the settings file.
#include "shell/settings_screen.h"

#include <string>

#include "base/game_state.h"
#include "base/program_values.h"
#include "base/settings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/planar.h"
#include "game/board.h"
#include "network/identity.h"
#include "records/level_dialog.h"
#include "records/level_set.h"
#include "widgets/dialog_window.h"
#include "widgets/message_box.h"
#include "widgets/panels.h"
#include "widgets/sliders.h"

namespace {

constexpr uint16_t LabelX = 188;
constexpr uint16_t SpeedY = 185, PaceY = 217, SliderX = 300;
constexpr uint16_t PaceBoxX = 252, PaceBoxY = 218;
constexpr uint16_t DifficultyBoxX = 307, DifficultyBoxY = 256;
constexpr uint16_t HarderX = 412, EasierX = 436, ArrowY = 253;
constexpr uint16_t SoundBoxX = 420, SoundBoxY = 298, SixthBoxY = 330;
constexpr uint16_t CancelX = 260, OkX = 356, ButtonY = 373;

void DrawLabel(uint16_t y, uint16_t message, uint8_t colours) { DrawMessage(LabelX, y, message, colours, 0, false); }
void DrawHotLetter(uint16_t x, uint16_t y, char letter, uint8_t colour) {
    DrawString(x, y, std::string(1, letter), colour, 0, false);
}

void DrawScreen(const SettingsRecord& work) {
    DrawTitledWindow(172, 80, 468, 407, ShortTitleBand, 9, GetMessage(MsgSettingsTitle), 0x9F);
    for (uint16_t y : {173, 245, 285, 357}) DrawHLine(175, y, 465 - 175, 8);

    DrawLabel(113, MsgSettingsLevelSet, 0x08);
    DrawHotLetter(LabelX, 113, 'S', 0x04);
    DrawFrame(343, 112, 448, 129, 8, 15, 1);
    DrawString(348, 113, LevelSetName, 0x01, 0, false);
    DrawLabel(145, MsgSettingsLevelCount, 0x08);
    DrawLabel(SpeedY, MsgSettingsSpeed, 0x08);
    DrawHotLetter(LabelX, SpeedY, 'R', 0x04);
    DrawSlider(SliderX, SpeedY, work.Speed, 6);
    DrawLabel(PaceY, MsgSettingsPacing, 0x08);
    DrawHotLetter(LabelX, PaceY, 'T', 0x04);
    DrawCheckBox(PaceBoxX, PaceBoxY, work.FixedPacing != 0);
    DrawSlider(SliderX, PaceY, work.Pace, 50);
    DrawString(307, 201, "-", 0x00, 0, false);
    DrawString(435, 201, "+", 0x00, 0, false);
    DrawLabel(257, MsgSettingsDifficulty, 0x08);
    DrawValueBox(DifficultyBoxX, DifficultyBoxY, work.Difficulty);
    DrawGlyphButton(HarderX, ArrowY, GlyphArrowDown, 7, 0x70, true, false);
    DrawGlyphButton(EasierX, ArrowY, GlyphArrowUp, 7, 0x70, true, false);
    DrawLabel(297, MsgSettingsSound, 0x08);
    DrawHotLetter(268, 297, 'P', 0x04);
    DrawCheckBox(SoundBoxX, SoundBoxY, work.Sound != 0);
    DrawLabel(329, MsgSettingsSixth, 0x09);
    DrawHotLetter(316, 329, 'B', 0x0C);
    DrawCheckBox(SoundBoxX, SixthBoxY, work.SixthOption != 0);
    DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xF0, true, true);
    DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xF0, true, true);
}

// A hot key stands for a left click at a point of the screen (T is handled apart).
bool KeyClick(uint16_t key, uint16_t& x, uint16_t& y) {
    switch (key) {
    case 'S': case 's': x = 344; y = 113; return true;
    case 'R': case 'r': x = SliderX; y = SpeedY; return true;
    case KeyDown: x = HarderX; y = 254; return true;
    case KeyUp: x = EasierX; y = 254; return true;
    case 'P': case 'p': x = SoundBoxX; y = SoundBoxY; return true;
    case 'B': case 'b': x = SoundBoxX; y = SixthBoxY; return true;
    case KeyEscape: x = CancelX; y = ButtonY; return true;
    case KeyEnter: x = OkX; y = ButtonY; return true;
    default: return false;
    }
}

void ToggleBox(uint8_t& flag, uint16_t x, uint16_t y) {
    flag = flag != 0 ? 0 : 1;
    DrawCheckBox(x, y, flag != 0);
    Delay(200);
}

// One of the difficulty arrows, pressed: the arrow pointing down goes towards the hard end.
void StepDifficulty(uint8_t& difficulty, uint16_t x, uint8_t glyph, bool harder) {
    DrawGlyphButton(x, ArrowY, glyph, 7, 0x74, false, false);
    if (harder && difficulty != 3) ++difficulty;
    if (!harder && difficulty != 1) --difficulty;
    DrawValueBox(DifficultyBoxX, DifficultyBoxY, difficulty);
    Delay(200);
    DrawGlyphButton(x, ArrowY, glyph, 7, 0x70, true, false);
}

bool Inside(uint16_t x, uint16_t y, int left, int right, int top, int bottom) {
    return left < x && x < right && top < y && y < bottom;
}

} // namespace

void SettingsScreen() {
    DrawPlayScreen();
    UseArrowPointer();
    // The screen edits a copy; only OK puts it in force.
    SettingsRecord work = Settings;
    DrawScreen(work);
    ScreenTransition(ShowScreen);
    if (!ReadLevelSetHeader()) MessageBox(DlgNotALevelSet, Notice);
    // Read once: the count is not drawn again when the set's name is changed here.
    DrawNumber(404, 145, GameState.LevelCount, 3);

    bool done = false;
    while (!done) {
        uint16_t x, y, buttons;
        GetMouseState(x, y, buttons);
        uint16_t key = ReadKey(false);
        if (key == 'T' || key == 't') {
            ToggleBox(work.FixedPacing, PaceBoxX, PaceBoxY);
            // Pacing just switched on: straight into its slider.
            if (work.FixedPacing != 0) {
                x = SliderX;
                y = PaceY;
                buttons = 1;
            }
        } else if (KeyClick(key, x, y)) {
            buttons = 1;
        }
        if (buttons == 0) continue;

        if (Inside(x, y, 343, 449, 112, 130)) EditLevelSetName(348, 113);
        if (Inside(x, y, 299, 453, 184, 202)) work.Speed = EditSlider(SliderX, SpeedY, 0, 6, work.Speed);
        if (work.FixedPacing != 0 && Inside(x, y, 299, 453, 216, 234))
            work.Pace = EditSlider(SliderX, PaceY, 0, 50, work.Pace);
        if (Inside(x, y, 251, 269, 217, 233)) ToggleBox(work.FixedPacing, PaceBoxX, PaceBoxY);
        if (Inside(x, y, 411, 429, 252, 278)) StepDifficulty(work.Difficulty, HarderX, GlyphArrowDown, true);
        if (Inside(x, y, 435, 453, 252, 278)) StepDifficulty(work.Difficulty, EasierX, GlyphArrowUp, false);
        if (Inside(x, y, 419, 437, 297, 313)) ToggleBox(work.Sound, SoundBoxX, SoundBoxY);
        if (Inside(x, y, 419, 437, 329, 345)) {
            // The sixth option is shown and redrawn, but nothing switches it.
            DrawCheckBox(SoundBoxX, SixthBoxY, work.SixthOption != 0);
            Delay(200);
        }
        if (Inside(x, y, 259, 284, 372, 388)) {
            DrawGlyphButton(CancelX, ButtonY, GlyphCross, 11, 0xEC, false, true);
            done = true;
        }
        if (Inside(x, y, 355, 381, 372, 388)) {
            DrawGlyphButton(OkX, ButtonY, GlyphTick, 11, 0xEC, false, true);
            Settings = work;
            done = true;
            // On a network drive without supervisor rights the settings last for this run.
            if (!(OnNetworkDrive && !IsSupervisorOf(GetMessage(MsgSettingsFile))) &&
                MessageBox(DlgSaveSettingsQuestion, AskYesNo) && !WriteSettings())
                MessageBox(DlgSettingsNotSaved, Notice);
        }
    }
    ScreenTransition(HideScreen);
    UseFigurePointer();
}
