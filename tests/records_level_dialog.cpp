// The level file dialog in this process: browsing and cancelling, the number's limits by
// arrows and by typing, loading, the preview switched off and on, a held arrow, and the
// level-set name field with its notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/program_values.h"
#include "platform/pc/bios_keyboard.h"
#include "records/level_dialog.h"
#include "tests/level_dialog_support.h"

namespace {

// A program directory with the set SADA.BLD, the screen painted, the pointer shown.
class LevelDialog : public ::testing::Test {
protected:
    void SetUp() override {
        StartDialogTest();
        PaintScreen();
    }
    void UseSet(const std::vector<LevelRecord>& levels, const std::string& name = "SADA.BLD") {
        WriteFileBytes(ProgramDir + name, LevelSetBytes(HeaderWithScores(LowScores), levels));
    }
    // The dialog of kind with the keys pressed from 1 s on, 300 ms apart; shots taken at
    // the given moments. True when it reported a level loaded. A dialog that is still open
    // a second after the last key is ended by Escapes.
    bool Run(LevelDialogKind kind, const std::vector<uint16_t>& keys,
             std::vector<std::pair<uint64_t, Shot*>> shots = {}) {
        while (KeyWaiting()) KeyRead();
        InputTimeline t;
        uint64_t at = 1000;
        PushKeys(t, at, keys);
        at += 1000;
        PushKeys(t, at, std::vector<uint16_t>(20, WordEscape), 1000);
        for (auto& [ms, shot] : shots)
            t.At(ms, [shot = shot] { *shot = TakeScreen().pixels; });
        t.Install();
        return LevelFileDialog(kind);
    }
};

} // namespace

TEST_F(LevelDialog, CancelAfterBrowsingLeavesLevelAndScreenAsTheyWere) {
    UseSet(DistinctLevels(3));
    for (LevelDialogKind kind : {LoadForEditing, SaveLevel, ChooseLevelToPlay}) {
        CurrentLevelRecord = DistinctLevel(40);
        GameState.CurrentLevel = 1;
        PaintScreen();
        Shot browsing;
        EXPECT_FALSE(Run(kind, {WordUp, WordUp, CharWord('n'), CharWord('n'), WordDown, WordEscape},
                         {{1550, &browsing}}));
        EXPECT_TRUE(PreviewShows(browsing, DistinctLevel(3))) << int(kind);
        LevelRecord expected = DistinctLevel(40);
        EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &expected, sizeof expected), 0) << int(kind);
        EXPECT_EQ(GameState.CurrentLevel, 2) << int(kind);
        ExpectScreen(PatternScreen(), "after the dialog of kind " + std::to_string(kind));
    }
}

TEST_F(LevelDialog, TheNumberStaysWithinItsRange) {
    struct Case {
        LevelDialogKind kind;
        int levels;
        uint8_t start;
        std::vector<uint16_t> keys;
        int shown, result;
    } cases[] = {
        // The field opens with the cursor in front of the number: Ctrl+Delete empties it.
        {ChooseLevelToPlay, 3, 2, {CharWord('u'), WordCtrlDelete, CharWord('0'), WordEnter}, 1, 1},
        {ChooseLevelToPlay, 3, 1, {CharWord('U'), WordCtrlDelete, CharWord('9'), WordEnter}, 3, 3},
        {ChooseLevelToPlay, 3, 2, {CharWord('u'), WordCtrlDelete, WordEnter}, 1, 1},
        {ChooseLevelToPlay, 3, 1, {CharWord('u'), CharWord('2'), WordEnter}, 3, 3},   // "21"
        {ChooseLevelToPlay, 3, 3, {CharWord('u'), WordCtrlDelete, CharWord('2'), WordEnter}, 2, 2},
        {LoadForEditing, 3, 9, {}, 3, 3},   // clamped on opening
        {LoadForEditing, 3, 3, {WordUp, WordUp}, 3, 3},
        {ChooseLevelToPlay, 3, 1, {WordDown}, 1, 1},
        {ChooseLevelToPlay, 0, 4, {WordUp}, 0, 0},   // an empty set shows 0
        {SaveLevel, 3, 3, {WordUp, WordUp}, 5, 5},   // saving goes past the end
        {SaveLevel,
         3,
         1,
         {CharWord('u'), WordCtrlDelete, CharWord('9'), CharWord('9'), CharWord('9'), WordEnter},
         255,
         255},
        {SaveLevel, 3, 255, {WordUp}, 255, 255},
        {SaveLevel, 3, 0, {}, 1, 1},   // never the header's record
    };
    for (const Case& c : cases) {
        UseSet(DistinctLevels(c.levels));
        GameState.CurrentLevel = c.start;
        std::vector<uint16_t> keys = c.keys;
        keys.push_back(WordEscape);
        Shot before;
        Run(c.kind, keys, {{900 + 300 * keys.size(), &before}});
        std::string what = "kind " + std::to_string(c.kind) + " from " + std::to_string(c.start) + " after " +
                           std::to_string(c.keys.size()) + " keys";
        EXPECT_EQ(DialogNumber(before), c.shown) << what;
        EXPECT_EQ(GameState.CurrentLevel, c.result) << what;
    }
}

TEST_F(LevelDialog, OkLoadsTheChosenLevelOrGivesTheNotice) {
    std::vector<LevelRecord> levels = DistinctLevels(3);
    levels[1].Marker = 0;   // level 2 is an empty slot
    UseSet(levels);
    struct Case {
        LevelDialogKind kind;
        uint8_t level;
        bool loaded;
    } cases[] = {
        {ChooseLevelToPlay, 3, true},
        {LoadForEditing, 1, true},
        {ChooseLevelToPlay, 2, false},
        {LoadForEditing, 2, false},
    };
    for (const Case& c : cases) {
        CurrentLevelRecord = DistinctLevel(40);
        GameState.CurrentLevel = c.level;
        Shot notice;
        // Enter chooses; a second Enter answers a notice.
        bool loaded = Run(c.kind, {WordEnter, WordEnter}, {{1250, &notice}});
        EXPECT_EQ(loaded, c.loaded) << int(c.level);
        EXPECT_EQ(MessageBoxShows(notice, DlgLevelUnreadable), !c.loaded) << int(c.level);
        LevelRecord expected = c.loaded ? DistinctLevel(c.level) : DistinctLevel(40);
        EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &expected, sizeof expected), 0) << int(c.level);
        EXPECT_EQ(GameState.CurrentLevel, c.level);
    }
}

TEST_F(LevelDialog, NSwitchesThePreviewOffAndOnAgainWithTheFileReadAnew) {
    UseSet(DistinctLevels(2));
    GameState.CurrentLevel = 2;
    Shot opened, off, on;
    InputTimeline t;
    t.At(900, [&] { opened = TakeScreen().pixels; });
    t.At(1000, [] { HeadlessPushKey(CharWord('n')); });
    t.At(1500, [&] {
        off = TakeScreen().pixels;
        // Another level 2 is stored meanwhile; switching the preview on shows it.
        std::vector<LevelRecord> levels = DistinctLevels(2);
        levels[1] = DistinctLevel(9);
        UseSet(levels);
    });
    t.At(1600, [] { HeadlessPushKey(CharWord('N')); });
    t.At(2100, [&] { on = TakeScreen().pixels; });
    t.At(2200, [] { HeadlessPushKey(WordEscape); });
    t.Install();
    LevelFileDialog(ChooseLevelToPlay);
    EXPECT_TRUE(PreviewShows(opened, DistinctLevel(2)));
    EXPECT_TRUE(PreviewShowsSwitchedOff(off));
    EXPECT_TRUE(PreviewShows(on, DistinctLevel(9)));
}

TEST_F(LevelDialog, AHeldArrowStepsAfterAPauseAndThePreviewFollowsOnRelease) {
    UseSet(DistinctLevels(30));
    GameState.CurrentLevel = 1;
    uint8_t afterPress = 0, heldLevel = 0;
    Shot held, released;
    InputTimeline t;
    t.At(1000, [] {
        HeadlessMouseMove(350, 190);
        HeadlessMouseButtons(1);
    });
    t.At(1100, [&] { afterPress = GameState.CurrentLevel; });
    t.At(1890, [&] {
        held = TakeScreen().pixels;
        heldLevel = GameState.CurrentLevel;
    });
    t.At(1900, [] { HeadlessMouseButtons(0); });
    t.At(2400, [&] { released = TakeScreen().pixels; });
    t.At(2500, [] { HeadlessPushKey(WordEscape); });
    t.Install();
    LevelFileDialog(ChooseLevelToPlay);
    // One step at once, then the 200 ms pause; then a step every 30 ms and the retrace
    // after it, two frames: about 21 more steps in the 700 ms the button is still held.
    EXPECT_EQ(afterPress, 2);
    int reached = GameState.CurrentLevel;
    EXPECT_GE(reached, 10);
    EXPECT_LE(reached, 24);
    EXPECT_EQ(DialogNumber(held), heldLevel);
    EXPECT_TRUE(PreviewShows(held, DistinctLevel(1))) << "no preview while the button is held";
    EXPECT_TRUE(PreviewShows(released, DistinctLevel(uint8_t(reached))));
}

TEST_F(LevelDialog, TheNameFieldChecksTheNewSetAndKeepsTheName) {
    UseSet(DistinctLevels(2));
    UseSet(DistinctLevels(5), "DRUHA.BLD");
    WriteFileBytes(ProgramDir + "POZN.TXT", "Toto není sada úrovní, jen poznámka.\n");
    std::filesystem::create_directory(ProgramDir + "VEDLE");
    UseSet(DistinctLevels(4), "VEDLE/SADA.BLD");
    struct Case {
        const char* name;
        bool network;
        int notice;            // the dialog text shown, 0 none
        const char* kept;      // LevelSetName afterwards
        int count;             // LevelCount afterwards
    } cases[] = {
        {"DRUHA.BLD", false, 0, "DRUHA.BLD", 5},
        {"CHYBI.BLD", false, DlgLevelSetUnopenable, "CHYBI.BLD", 0},
        {"POZN.TXT", false, DlgNotALevelSet, "POZN.TXT", 0},
        {"VEDLE/SADA.BLD", false, DlgLevelSetUnopenable, "VEDLE/SADA.B", 0},
        {"../SADA.BLD", false, DlgLevelSetUnopenable, "../SADA.BLD", 0},
        {"DRUHA.BLD", true, DlgSupervisorOnly, "SADA.BLD", 2},
    };
    for (const Case& c : cases) {
        LevelSetName = "SADA.BLD";
        OnNetworkDrive = c.network;
        GameState.CurrentLevel = 2;
        std::vector<uint16_t> keys = {CharWord('s')};
        if (!c.network) {
            keys.push_back(WordCtrlDelete);
            for (uint16_t w : Typed(c.name)) keys.push_back(w);
            keys.push_back(WordEnter);
        }
        Shot notice, after;
        uint64_t noticeAt = 1000 + 300 * (keys.size() - 1) + 250;
        keys.push_back(WordEnter);        // takes the notice, or chooses the level
        keys.push_back(WordEnter);        // takes the notice of a level that cannot be loaded
        Run(ChooseLevelToPlay, keys, {{noticeAt, &notice}});
        EXPECT_EQ(LevelSetName, c.kept) << c.name;
        for (int n : {DlgLevelSetUnopenable, DlgNotALevelSet, DlgSupervisorOnly})
            EXPECT_EQ(MessageBoxShows(notice, uint16_t(n)), n == c.notice) << c.name << ": notice " << n;
        if (c.notice == 0) {
            EXPECT_EQ(GameState.LevelCount, c.count) << c.name;
        }
    }
    OnNetworkDrive = false;
}
