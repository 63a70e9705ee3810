// Helpers for the tests of the level file dialog: sets of distinct levels, key words, keys
// pushed along a timeline, and what the dialog's screen shows (the preview, the number,
// the notices of the preview area and of an open message box).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "tests/game_support.h"
#include "tests/widgets_support.h"
#include "widgets/message_box.h"

// A level of its own for each seed: its tiles, cells and starts differ from any other's.
inline LevelRecord DistinctLevel(uint8_t seed) {
    LevelRecord level;
    std::memset(&level, 0, sizeof level);
    level.Marker = LevelMarker;
    for (int k = 0; k < TileCount; ++k)
        for (int b = 0; b < TileBytes; ++b) level.Tiles[k][b] = uint8_t(seed * 29 + 7 * k + b * (k + 1));
    for (int i = 0; i < GridCells; ++i) level.Grid[i] = uint8_t((i / 3 + seed * 5 + i % 26) % 7);
    for (int i = 0; i < 5; ++i)
        level.Starts[i] = StartPosition{int16_t(8 + 24 * (i + seed % 5)), int16_t(40 + 24 * (seed % 18)), int16_t(1 + i % 4)};
    return level;
}

inline std::vector<LevelRecord> DistinctLevels(int count) {
    std::vector<LevelRecord> levels;
    for (int n = 1; n <= count; ++n) levels.push_back(DistinctLevel(uint8_t(n)));
    return levels;
}

// Key words as the keyboard gives them.
constexpr uint16_t WordEnter = 0x1C0D, WordEscape = 0x011B, WordUp = 0x4800, WordDown = 0x5000;
constexpr uint16_t WordCtrlDelete = 0x9300;
inline uint16_t CharWord(char c) { return uint16_t(uint8_t(c)); }

// The words of a text typed character by character.
inline std::vector<uint16_t> Typed(const std::string& text) {
    std::vector<uint16_t> words;
    for (char c : text) words.push_back(CharWord(c));
    return words;
}

// Pushes the words one after another from at on, gap milliseconds apart; at is left after
// the last one.
inline void PushKeys(InputTimeline& t, uint64_t& at, const std::vector<uint16_t>& words, uint64_t gap = 300) {
    for (uint16_t w : words) {
        t.At(at, [w] { HeadlessPushKey(w); });
        at += gap;
    }
}

// The preview area (216, 224) to (423, 367) shows the level in miniature: every third pixel
// of every third row of each cell's tile.
inline bool PreviewShows(const Shot& shot, const LevelRecord& level) {
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) {
            int code = level.Grid[r * 26 + c];
            for (int k = 0; k < 8; ++k)
                for (int i = 0; i < 8; ++i)
                    if (ShotPixel(shot, 216 + 8 * c + i, 224 + 8 * r + k) != TileColour(level, code, 3 * i, 3 * k))
                        return false;
        }
    return true;
}

// The preview area holds its grey panel with message 23 (no level under the number).
inline bool PreviewShowsNoLevel(const Shot& shot) {
    DescrambleTexts();
    return ShotPixel(shot, 300, 240) == 7 && PlainTextAt(shot, 232, 286, GetMessage(MsgNoLevelHere), 8);
}

// The preview is switched off: the panel with message 22, its N in red.
inline bool PreviewShowsSwitchedOff(const Shot& shot) {
    DescrambleTexts();
    std::string text = GetMessage(MsgPreviewOff);
    return ShotPixel(shot, 300, 240) == 7 && GlyphAt(shot, 240, 287, uint8_t(text[0]), 4) &&
           PlainTextAt(shot, 248, 286, text.substr(1), 8);
}

// The number the level field shows, or -1.
inline long DialogNumber(const Shot& shot) { return FieldNumber(shot, 276, 184, 3); }

// An open message box shows dialog text n as its body (dark grey in a question, red in a
// notice).
inline bool MessageBoxShows(const Shot& shot, uint16_t n) {
    DescrambleTexts();
    std::string text = GetDialogText(n);
    if (text.empty()) return false;
    int x = (639 - 9 * int(text.size())) / 2;
    return ShadowedTextAt(shot, x, MessageBoxTop + 30, text, 8) || ShadowedTextAt(shot, x, MessageBoxTop + 30, text, 4);
}

// A scratch program directory whose level set is SADA.BLD (not written yet), no network,
// the screen in graphics mode with the pointer shown, level 1 current.
inline void StartDialogTest() {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    HeadlessSetProgramPath(ProgramDir + "bludiste");
    LevelSetName = "SADA.BLD";
    OnNetworkDrive = IsSupervisor = false;
    GameState.CurrentLevel = 1;
    StartScreen();
    SetPointerVisible(true);
}
